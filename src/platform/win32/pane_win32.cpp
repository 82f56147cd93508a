#include "platform/win32/pane_win32.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/win32/controls_win32_line_breaks.hpp"
#include "platform/win32/pane_win32_peer.hpp"

namespace vantrel::platform::win32 {
namespace {

void RegisterPaneClass() {
    static const bool registered = [] {
        WindowPeer::RegisterToolkitClass(kPaneClass, CS_DBLCLKS);
        return true;
    }();
    (void)registered;
}

// Tab is the window's, which moves the focus on; every other key the pane takes (Escape
// reaches the cancel button before it, in the program's message loop).
LRESULT DialogCode(const MSG* key) {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
        key->wParam == VK_TAB)
        code &= ~DLGC_WANTALLKEYS;
    return code;
}

POINT PointOfMessage(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

} // namespace

PanePeer::PanePeer(TMemo& control)
    : WindowPeer(control), memo_(control), font_(MakePaneFont()), view_(document_) {
    RegisterPaneClass();
    CreateChild(WS_EX_CLIENTEDGE, kPaneClass, WS_VSCROLL | WS_HSCROLL);
    view_.Attach(Handle(), CellSizeOf(Handle(), font_.Get()));
}

PanePeer::~PanePeer() {
    DestroyWindow();
}

void PanePeer::SetText(const std::string& text) {
    // The same text again keeps the view, the selection and the colours.
    if (HeldTextRef() != text)
        TakeText(std::string(text));
}

void PanePeer::TakeText(std::string&& text) {
    if (memo_.Visible) {
        core::PaneDocument document;
        document.SetText(std::move(text));
        TakeDocument(std::move(document));
        return;
    }
    colours_.Clear();
    goalCell_.reset();
    document_.SetText({});
    hiddenText_ = std::move(text);
    indexed_ = false;
    view_.ScrollTo(0, 0);
    view_.Refit();
}

void PanePeer::TakeDocument(core::PaneDocument&& document) {
    if (!memo_.Visible) {
        TakeText(document.ReleaseText());
        return;
    }
    colours_.Clear();
    goalCell_.reset();
    std::string().swap(hiddenText_);
    document_ = std::move(document);
    indexed_ = true;
    view_.ScrollTo(0, 0);
    view_.Refit();
}

void PanePeer::AppendText(std::string_view more) {
    colours_.Clear();
    if (indexed_) {
        document_.Append(more);
        view_.Refit();
    } else {
        hiddenText_ += more;
    }
}

void PanePeer::SetLineColours(const std::vector<TTextColour>& colours) {
    colours_.Set(colours);
    Redraw();
}

void PanePeer::Update() {
    WindowPeer::Update();
    if (!memo_.Visible || indexed_)
        return;
    document_.SetText(std::move(hiddenText_));
    std::string().swap(hiddenText_);
    indexed_ = true;
    view_.ScrollTo(0, 0);
    view_.Refit();
}

std::vector<PaneRow> PanePeer::Rows() const {
    return RowsOnScreen(document_, colours_, view_.Screen());
}

void PanePeer::Paint(HDC dc) const {
    PaintRows(dc, font_.Get(), view_.Screen(), Rows());
}

void PanePeer::Redraw() const {
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

LRESULT PanePeer::CopyWindowText(WPARAM room, LPARAM buffer) const {
    if (room == 0 || buffer == 0)
        return 0;
    try {
        const std::wstring text = ControlTextOfPane(document_.Text());
        const std::size_t length = std::min<std::size_t>(text.size(), room - 1);
        auto* const into = reinterpret_cast<wchar_t*>(buffer);
        std::memcpy(into, text.data(), length * sizeof(wchar_t));
        into[length] = L'\0';
        return static_cast<LRESULT>(length);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LRESULT PanePeer::AnswerPaneMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const core::PanePlace place{wParam, static_cast<std::size_t>(lParam)};
    switch (message) {
    case kPaneSetCaret:
    case kPaneExtendSelection:
        MoveCaret(place, message == kPaneExtendSelection);
        return 0;
    case kPaneGetPlace: {
        const core::PanePlace anchor = document_.Anchor(), caret = document_.Caret();
        const std::size_t parts[] = {anchor.line, anchor.column, caret.line, caret.column};
        return wParam < std::size(parts) ? static_cast<LRESULT>(parts[wParam]) : -1;
    }
    case kPanePointOf: {
        const POINT point = view_.PointOf(place);
        const PaneScreen screen = view_.Screen();
        if (place.line >= document_.LineCount() || point.x < 0 || point.y < 0 ||
            point.x >= screen.width || point.y >= screen.height)
            return -1;
        return MAKELRESULT(point.x, point.y);
    }
    case kPaneGetFirstShown:
        return static_cast<LRESULT>(wParam == 0 ? view_.FirstLine() : view_.FirstCell());
    default:
        return 0;
    }
}

LRESULT PanePeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const PaintScope paint(Handle());
        Paint(paint.Dc());
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // the painting covers every pixel
    case WM_SIZE:
        view_.Refit();
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        view_.Scroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        TurnWheel(GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEHWHEEL:
        // To the right is positive here, up is positive for the vertical wheel.
        TurnWheel(-GET_WHEEL_DELTA_WPARAM(wParam), true);
        return 0;
    case WM_LBUTTONDOWN:
        PressMouse(PointOfMessage(lParam), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        DragTo(PointOfMessage(lParam));
        return 0;
    case WM_TIMER: {
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(Handle(), &point);
        DragTo(point);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        EndDrag();
        return 0;
    case WM_LBUTTONDBLCLK:
        DoubleClick(PointOfMessage(lParam));
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        if (PressKey(wParam))
            return 0;
        break;
    case WM_CHAR:
        return 0; // read-only: typing changes nothing
    case WM_SETFOCUS:
        caret_.emplace(Handle(), view_.Cell());
        view_.PlaceCaret();
        return 0;
    case WM_KILLFOCUS:
        caret_.reset();
        return 0;
    case WM_CONTEXTMENU:
        ShowMenu(lParam);
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_GETTEXTLENGTH:
        // At most: no character takes more UTF-16 units than UTF-8 bytes, and a line break
        // becomes two.
        return static_cast<LRESULT>(std::min<std::size_t>(
            document_.Text().size() + document_.LineCount(), std::numeric_limits<int>::max()));
    case WM_GETTEXT:
        return CopyWindowText(wParam, lParam);
    // The pane draws in its own fixed-pitch font, whatever the window is given.
    case WM_SETFONT:
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_.Get());
    case kPaneSetCaret:
    case kPaneExtendSelection:
    case kPaneGetPlace:
    case kPanePointOf:
    case kPaneGetFirstShown:
        return AnswerPaneMessage(message, wParam, lParam);
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

std::unique_ptr<WindowPeer> MakePanePeer(TMemo& control) {
    return std::make_unique<PanePeer>(control);
}

std::vector<PaneRow> PaneRowsOnScreen(HWND pane) {
    if (const auto* peer = dynamic_cast<const PanePeer*>(WindowPeer::Of(pane)))
        return peer->Rows();
    return {};
}

} // namespace vantrel::platform::win32

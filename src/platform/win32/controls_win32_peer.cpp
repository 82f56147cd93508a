#include "platform/win32/controls_win32_peer.hpp"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/exceptions.hpp"
#include "platform/qt/align_layout.hpp"
#include "platform/win32/controls_win32_line_breaks.hpp"
#include "platform/win32/toolkit_win32_font.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kPeerProperty = L"Vantrel.WindowPeer";
// Child windows are numbered above the commands of the dialog manager (IDOK, IDCANCEL...),
// which no control may answer to.
constexpr int kFirstControlId = 100;
constexpr int kLastControlId = 0x7FFF;

// The map owns no peer: the constructor enters it and the destructor takes it out. A second peer
// for the same control would replace the first entry.
std::unordered_map<const TControl*, WindowPeer*>& Peers() {
    static std::unordered_map<const TControl*, WindowPeer*> peers;
    return peers;
}

// Numbers run from 100 to 32767 and then start again at 100, so they stay clear of the dialog
// commands. A number can recur after a wrap; WM_COMMAND is therefore matched by window handle, not
// by number.
int NextControlId() {
    static int next = kFirstControlId;
    const int id = next;
    next = next == kLastControlId ? kFirstControlId : next + 1;
    return id;
}

bool IsFocusStop(const TControl& control) {
    switch (control.Kind()) {
    case TControlKind::Edit:
    case TControlKind::ComboBox:
    case TControlKind::Button:
    case TControlKind::CheckBox:
    case TControlKind::Memo:
    case TControlKind::ListView:
        return control.TabOrder >= 0;
    default:
        return false;
    }
}

// The system's tips, made known to the process once.
void RegisterTipClass() {
    // The static's initialiser runs once, however many tips are made. The result is not needed: if
    // the class is missing, creating the tip fails and ApplyHint copes with that.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

// Wide enough for a command line; a longer line wraps, and "\n" always breaks one.
constexpr int kTipWidth = 600;

} // namespace

WindowPeer::WindowPeer(TControl& control) : control_(control), font_(ControlFont()) {
    Peers()[&control] = this;
}

// A derived peer may have called DestroyWindow already; the second call then finds no handle and
// returns.
WindowPeer::~WindowPeer() {
    DestroyWindow();
    Peers().erase(&control_);
}

WindowPeer* WindowPeer::Of(HWND window) {
    return window != nullptr ? static_cast<WindowPeer*>(::GetPropW(window, kPeerProperty))
                             : nullptr;
}

WindowPeer* WindowPeer::Of(const TControl* control) {
    const auto found = Peers().find(control);
    return found != Peers().end() ? found->second : nullptr;
}

void WindowPeer::RegisterToolkitClass(const wchar_t* className, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = &WindowPeer::Route;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class background may be given as a system colour's index plus one, because a plain index
    // of 0 would read as no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    ::RegisterClassExW(&windowClass);
}

LRESULT CALLBACK WindowPeer::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system asks the windows under the mouse, the innermost first, then each of its
    // parents, which pointer to show: the first of the program's windows asked answers for a
    // control that shows the busy one.
    if (message == WM_SETCURSOR && ShowsBusyPointer(reinterpret_cast<HWND>(wParam)))
        return TRUE;
    // A window has no peer yet while it is being created, before Adopt sets the property, and none
    // after DestroyWindow removes it. Its messages in those spans get the system's default
    // handling.
    if (WindowPeer* peer = Of(window))
        return peer->HandleMessage(message, wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void WindowPeer::CreateChild(DWORD extendedStyle, const wchar_t* windowClass, DWORD style) {
    // The parent's peer must exist with its window: the system refuses a WS_CHILD window without a
    // parent, and Adopt then throws.
    const WindowPeer* parent = Of(control_.Parent());
    style |= WS_CHILD;
    if (control_.Visible)
        style |= WS_VISIBLE;
    if (IsFocusStop(control_))
        style |= WS_TABSTOP;
    const HWND window = ::CreateWindowExW(
        extendedStyle, windowClass, L"", style, control_.Left, control_.Top, control_.Width,
        control_.Height, parent != nullptr ? parent->Handle() : nullptr,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())), ::GetModuleHandleW(nullptr),
        nullptr);
    Adopt(window);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    if (control_.TabOrder >= 0)
        PlaceInTabOrder();
}

void WindowPeer::Adopt(HWND window) {
    if (window == nullptr)
        throw Exception("Error creating window");
    window_.Reset(window);
    ::SetPropW(window, kPeerProperty, this);
}

// Needs the window to exist. The procedure that Route replaces is kept, since Default must pass
// messages on to it for the control to work at all.
void WindowPeer::Watch() {
    classProcedure_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowPeer::Route)));
}

void WindowPeer::DestroyWindow() {
    // The tip goes first: it lets go of the window's messages as it goes, before the peer
    // hands them back to the window's class.
    tip_.Reset();
    const HWND window = Handle();
    if (window == nullptr)
        return;
    // The class's procedure is put back before the window is destroyed, so that its last messages
    // no longer reach a peer that is going away.
    if (classProcedure_ != nullptr) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure_));
        classProcedure_ = nullptr;
    }
    ::RemovePropW(window, kPeerProperty);
    window_.Reset();
}

// Siblings are visited in z-order by the dialog manager: each focus stop goes right after the
// last sibling made so far whose tab order is not above its own.
void WindowPeer::PlaceInTabOrder() {
    HWND after = HWND_TOP;
    int afterOrder = -1;
    for (const auto& sibling : control_.Parent()->Children()) {
        if (sibling.get() == &control_)
            break;
        const WindowPeer* peer = Of(sibling.get());
        // With siblings of order 0 and 2 already made, a new control of order 1 goes after the
        // first: 0 passes both tests, 2 is above 1. Among equal orders the last one made wins,
        // which keeps their order of creation. If none fits, the control goes to the top.
        if (peer != nullptr && sibling->TabOrder >= 0 && sibling->TabOrder <= control_.TabOrder &&
            sibling->TabOrder >= afterOrder) {
            after = peer->Handle();
            afterOrder = sibling->TabOrder;
        }
    }
    ::SetWindowPos(Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT WindowPeer::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    if (classProcedure_ != nullptr)
        return ::CallWindowProcW(classProcedure_, Handle(), message, wParam, lParam);
    return ::DefWindowProcW(Handle(), message, wParam, lParam);
}

LRESULT WindowPeer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

bool WindowPeer::HandleHolderMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_COMMAND:
        if (WindowPeer* sender = Of(reinterpret_cast<HWND>(lParam)))
            sender->Notify(HIWORD(wParam));
        return true;
    case WM_NOTIFY: {
        auto* notice = reinterpret_cast<NMHDR*>(lParam);
        if (WindowPeer* sender = Of(notice->hwndFrom))
            result = sender->HandleNotice(*notice);
        else
            result = Default(message, wParam, lParam);
        return true;
    }
    case WM_CTLCOLORSTATIC:
        result = Default(message, wParam, lParam);
        if (const WindowPeer* control = Of(reinterpret_cast<HWND>(lParam)))
            control->ColourText(reinterpret_cast<HDC>(wParam));
        return true;
    case WM_SIZE:
        LayOutChildren();
        return true;
    default:
        return false;
    }
}

std::wstring WindowPeer::WindowText() const {
    const int length = ::GetWindowTextLengthW(Handle());
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The reported length may exceed the real one, so the text is cut to the count actually
    // copied, which also drops the room for the terminating null.
    text.resize(static_cast<std::size_t>(::GetWindowTextW(Handle(), text.data(), length + 1)));
    return text;
}

std::string WindowPeer::Text() const {
    return Utf8FromWide(WindowText());
}

void WindowPeer::SetText(const std::string& text) {
    ::SetWindowTextW(Handle(), WideFromUtf8(text).c_str());
}

void WindowPeer::Update() {
    if (control_.Align != TAlign::alNone) {
        // An aligned control's place depends on its siblings, so the parent lays them all out
        // again.
        if (WindowPeer* parent = Of(control_.Parent()))
            parent->LayOutChildren();
    } else {
        const SIZE size = PlacedSize();
        ::SetWindowPos(Handle(), nullptr, control_.Left, control_.Top, size.cx, size.cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The window's own style bit is read, because IsWindowVisible would also say no when merely a
    // parent is hidden.
    const bool shown = (::GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown != control_.Visible)
        ::ShowWindow(Handle(), control_.Visible ? SW_SHOWNA : SW_HIDE);
    ApplyEnabled();
    ApplyHint();
    if (control_.Cursor != shownCursor_) {
        shownCursor_ = control_.Cursor;
        RefreshPointer();
    }
}

// The tip watches the mouse over the control's window itself (TTF_SUBCLASS), whoever handles
// the window's messages; its text keeps "&" and breaks lines at CR LF.
void WindowPeer::ApplyHint() {
    if (control_.Hint == shownHint_)
        return;
    shownHint_ = control_.Hint;
    if (shownHint_.empty()) {
        tip_.Reset();
        return;
    }
    std::wstring text = ControlTextOfPane(shownHint_);
    TOOLINFOW tool{};
    // This size leaves out the structure's last field, so that older common controls accept it
    // too.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    const HWND parent = ::GetParent(Handle());
    tool.hwnd = parent != nullptr ? parent : Handle();
    // The window pair in hwnd and uId identifies the tool, so a later text update must give the
    // same pair as when it was added.
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = text.data();
    if (tip_) {
        ::SendMessageW(tip_.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    RegisterTipClass();
    tip_.Reset(::CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        ::GetAncestor(Handle(), GA_ROOT), nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!tip_)
        return; // the control goes without its tip
    ::SendMessageW(tip_.Get(), TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    ::SendMessageW(tip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool WindowPeer::HoldsFocus() const {
    const HWND focus = ::GetFocus();
    // The focus may lie in a window inside the control, such as a drop-down box's edit field.
    return focus != nullptr && (focus == Handle() || ::IsChild(Handle(), focus));
}

// A control that loses the focus as it is disabled hands it on to the next one in tab order,
// as the window would on Tab; without that no control would have it.
void WindowPeer::ApplyEnabled() {
    const bool enabled = ::IsWindowEnabled(Handle()) != FALSE;
    if (enabled == control_.Enabled)
        return;
    // Asked before the window is disabled, since disabling takes the focus away and the answer
    // would be lost.
    const bool hadFocus = HoldsFocus();
    ::EnableWindow(Handle(), control_.Enabled ? TRUE : FALSE);
    if (!hadFocus || control_.Enabled)
        return;
    const HWND window = ::GetAncestor(Handle(), GA_ROOT);
    if (const HWND next = ::GetNextDlgTabItem(window, Handle(), FALSE))
        ::SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
}

// The system sets the pointer as the mouse moves; one resting over the control is set now.
void WindowPeer::RefreshPointer() const {
    POINT position{};
    if (!::GetCursorPos(&position) || ::WindowFromPoint(position) != Handle())
        return;
    // Sends what the system sends on a mouse move, the hit test's result included, so that the
    // pointer is chosen along the usual path.
    const LRESULT hit =
        ::SendMessageW(Handle(), WM_NCHITTEST, 0, MAKELPARAM(position.x, position.y));
    ::SendMessageW(Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()),
                   MAKELPARAM(hit, WM_MOUSEMOVE));
}

bool WindowPeer::ShowsBusyPointer(HWND window) {
    const WindowPeer* peer = Of(window);
    if (peer == nullptr || peer->control_.Cursor != TCursor::crHourGlass)
        return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

bool WindowPeer::Focused() const {
    return Handle() != nullptr && ::GetFocus() == Handle();
}

void WindowPeer::SetFocus() {
    ::SetFocus(Handle());
}

SIZE WindowPeer::PlacedSize() const {
    return {control_.Width, control_.Height};
}

RECT WindowPeer::AlignArea() const {
    RECT area{};
    ::GetClientRect(Handle(), &area);
    return area;
}

void WindowPeer::LayOutChildren() {
    std::vector<qt::AlignedChild> aligned;
    std::vector<const WindowPeer*> peers;
    for (const auto& child : control_.Children()) {
        const WindowPeer* peer = Of(child.get());
        // A hidden control takes no room, as on Qt: the list above the pane comes and goes.
        if (child->Align == TAlign::alNone || !child->Visible || peer == nullptr)
            continue;
        aligned.push_back({child->Align, {child->Left, child->Top, child->Width, child->Height}});
        peers.push_back(peer);
    }
    if (aligned.empty())
        return;
    const RECT area = AlignArea();
    const std::vector<qt::Rect> placed =
        qt::AlignChildren({area.left, area.top, std::max(0L, area.right - area.left),
                           std::max(0L, area.bottom - area.top)},
                          aligned);
    for (std::size_t i = 0; i < peers.size(); ++i)
        ::SetWindowPos(peers[i]->Handle(), nullptr, placed[i].left, placed[i].top, placed[i].width,
                       placed[i].height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace vantrel::platform::win32

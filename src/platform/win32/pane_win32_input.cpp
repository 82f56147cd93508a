// The pane's answers to the keyboard and the mouse: the caret's moves, the selection, the
// chosen line, scrolling, the context menu and copying.
#include "platform/win32/pane_win32_peer.hpp"

#include <algorithm>

#include "platform/clipboard.hpp"
#include "platform/event_gate.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// How often a drag outside the window scrolls on.
constexpr UINT kDragScrollMs = 50;
constexpr UINT_PTR kDragTimer = 1;

bool KeyHeld(int key) {
    return ::GetKeyState(key) < 0;
}

UINT WheelSetting(UINT setting, UINT usual) {
    UINT value = usual;
    if (!::SystemParametersInfoW(setting, 0, &value, 0))
        return usual;
    return value;
}

} // namespace

bool PanePeer::PressKey(WPARAM key) {
    const bool control = KeyHeld(VK_CONTROL);
    const bool shift = KeyHeld(VK_SHIFT);
    const core::PanePlace caret = document_.Caret();
    const auto page = static_cast<long long>(view_.Rows());
    switch (key) {
    case VK_LEFT:
        MoveCaret(control ? document_.PreviousWord(caret) : document_.PreviousCharacter(caret),
                  shift);
        return true;
    case VK_RIGHT:
        MoveCaret(control ? document_.NextWord(caret) : document_.NextCharacter(caret), shift);
        return true;
    case VK_UP:
    case VK_DOWN: {
        const long long by = key == VK_UP ? -1 : 1;
        // Ctrl scrolls the view and leaves the caret where it is.
        if (control)
            view_.ScrollBy(by, 0);
        else
            MoveCaretByLines(by, shift);
        return true;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        const long long by = key == VK_PRIOR ? -page : page;
        view_.ScrollBy(by, 0);
        MoveCaretByLines(by, shift);
        return true;
    }
    case VK_HOME:
        MoveCaret(control ? core::PanePlace{} : core::PanePlace{caret.line, 0}, shift);
        return true;
    case VK_END:
        MoveCaret(control ? document_.End() : document_.LineEnd(caret.line), shift);
        return true;
    case VK_RETURN:
        // Read-only: Enter changes nothing; Ctrl+Enter chooses the caret's line.
        if (control)
            ChooseLine(caret.line);
        return true;
    case 'A':
        if (!control)
            return false;
        document_.SelectAll();
        Redraw();
        view_.PlaceCaret();
        return true;
    case 'C':
    case VK_INSERT:
        if (!control)
            return false;
        Copy();
        return true;
    default:
        return false;
    }
}

void PanePeer::MoveCaret(core::PanePlace place, bool extend) {
    document_.MoveCaret(place, extend);
    goalCell_.reset();
    view_.Reveal(document_.Caret());
    Redraw();
    view_.PlaceCaret();
}

void PanePeer::MoveCaretByLines(long long lines, bool extend) {
    const core::PanePlace caret = document_.Caret();
    const std::size_t cell = goalCell_.value_or(document_.CellOf(caret));
    const long long last = static_cast<long long>(document_.LineCount() - 1);
    const auto line = static_cast<std::size_t>(
        std::clamp<long long>(static_cast<long long>(caret.line) + lines, 0, last));
    MoveCaret(document_.PlaceNear(line, 2 * cell), extend);
    goalCell_ = cell;
}

void PanePeer::PressMouse(POINT point, bool extend) {
    ::SetFocus(Handle());
    MoveCaret(view_.PlaceAt(point), extend);
    dragging_ = true;
    ::SetCapture(Handle());
}

// Inside the window the selection follows the mouse; outside it, the view scrolls towards
// the mouse as far as the place under it, the further the faster, at every tick of the timer
// too while the mouse rests there.
void PanePeer::DragTo(POINT point) {
    if (!dragging_)
        return;
    const PaneScreen screen = view_.Screen();
    const bool inside =
        point.x >= 0 && point.y >= 0 && point.x < screen.width && point.y < screen.height;
    if (inside)
        dragTimer_.reset();
    else if (!dragTimer_)
        dragTimer_.emplace(Handle(), kDragTimer, kDragScrollMs);
    MoveCaret(view_.PlaceAt(point), true);
}

void PanePeer::EndDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    dragTimer_.reset();
    if (::GetCapture() == Handle())
        ::ReleaseCapture();
}

// The first click of the two placed the caret already.
void PanePeer::DoubleClick(POINT point) {
    const core::PanePlace place = view_.PlaceAt(point);
    if (ChooseLine(place.line))
        return;
    const auto [first, end] = document_.WordAt(place);
    document_.Select(first, end);
    goalCell_.reset();
    Redraw();
    view_.PlaceCaret();
}

void PanePeer::TurnWheel(int delta, bool horizontal) {
    int& turned = horizontal ? horizontalWheel_ : wheel_;
    turned += delta;
    const int notches = turned / WHEEL_DELTA;
    turned -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    if (horizontal) {
        const UINT cells = WheelSetting(SPI_GETWHEELSCROLLCHARS, 3);
        view_.ScrollBy(0, -static_cast<long long>(notches) * cells);
        return;
    }
    const UINT lines = WheelSetting(SPI_GETWHEELSCROLLLINES, 3);
    const long long step = lines == WHEEL_PAGESCROLL ? static_cast<long long>(view_.Rows()) : lines;
    view_.ScrollBy(-static_cast<long long>(notches) * step, 0);
}

// Copy and Select All, then the control's own entries after a separator.
void PanePeer::ShowMenu(LPARAM at) {
    enum : UINT { kCopy = 1, kSelectAll, kFirstOwnEntry };
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        const PaneScreen screen = view_.Screen();
        point = view_.PointOf(document_.Caret());
        point.x = std::clamp<LONG>(point.x, 0, std::max(0, screen.width - 1));
        point.y = std::clamp<LONG>(point.y + screen.cell.height, 0, std::max(0, screen.height - 1));
        ::ClientToScreen(Handle(), &point);
    }
    const UniqueMenu menu(::CreatePopupMenu());
    if (!menu)
        return;
    const auto grayedUnless = [](bool enabled) -> UINT { return enabled ? 0 : MF_GRAYED; };
    ::AppendMenuW(menu.Get(), MF_STRING | grayedUnless(document_.HasSelection()), kCopy, L"&Copy");
    ::AppendMenuW(menu.Get(), MF_STRING | grayedUnless(!document_.Text().empty()), kSelectAll,
                  L"Select &All");
    const std::vector<TMenuItem>& items = memo_.MenuItems();
    if (!items.empty())
        ::AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < items.size(); ++i)
        ::AppendMenuW(menu.Get(), MF_STRING, kFirstOwnEntry + i,
                      WideFromUtf8(items[i].Caption).c_str());
    const auto chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                         point.y, 0, Handle(), nullptr));
    if (chosen == kCopy) {
        Copy();
    } else if (chosen == kSelectAll) {
        document_.SelectAll();
        Redraw();
        view_.PlaceCaret();
    } else if (chosen >= kFirstOwnEntry && chosen - kFirstOwnEntry < items.size()) {
        // A copy: the handler may add entries, which moves the list.
        const TNotifyEvent handler = items[chosen - kFirstOwnEntry].OnClick;
        handler(&memo_);
    }
}

void PanePeer::Copy() const {
    if (!document_.HasSelection())
        return;
    // The clipboard may refuse: that is shown in the error box, as any handler's failure.
    EnterProgram([this] { CopyTextToClipboard(document_.SelectedText("\n")); });
}

bool PanePeer::ChooseLine(std::size_t line) {
    if (!memo_.OnLineActivate)
        return false;
    bool handled = false;
    memo_.OnLineActivate(&memo_, static_cast<int>(line), handled);
    return handled;
}

} // namespace vantrel::platform::win32

/*
 * Finds the window peer of a control or form and gives its window handle, or null where there is
 * none.
 */
#include "platform/win32/window_handle.hpp"

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

HWND WindowHandleOf(const TControl* control) {
    const WindowPeer* peer = WindowPeer::Of(control);
    return peer != nullptr ? peer->Handle() : nullptr;
}

HWND WindowHandleOf(const TForm* form) {
    // The cast picks the TControl overload; without it this would call itself.
    return WindowHandleOf(static_cast<const TControl*>(form));
}

HWND VisibleWindowOf(const TForm* form) {
    const HWND window = WindowHandleOf(form);
    return window != nullptr && ::IsWindowVisible(window) ? window : nullptr;
}

} // namespace vantrel::platform::win32

// A message-only window through which a thread of a service's own tells the thread that made
// the service what it found: each notice posted to the window reaches the receiver from that
// thread's message loop (also from toolkit::ProcessPendingEvents, like any other event).
#pragma once

#include "platform/win32/toolkit_win32_handles.hpp"

#include <functional>

namespace vantrel::platform::win32 {

class NoticeWindow {
public:
    // `receive` gets the two values of each notice; it may destroy the window's owner.
    explicit NoticeWindow(std::function<void(WPARAM, LPARAM)> receive);
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Null when the window could not be made.
    HWND Handle() const { return window_.Get(); }

    // From any thread; a notice to a window that has gone is dropped.
    static void Post(HWND window, WPARAM first, LPARAM second);

private:
    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void(WPARAM, LPARAM)> receive_;
    UniqueWindow window_;
};

} // namespace vantrel::platform::win32

#include "platform/win32/notice_window_win32.hpp"

#include <utility>

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"VantrelNotices";
constexpr UINT kNotice = WM_APP + 1;

} // namespace

NoticeWindow::NoticeWindow(std::function<void(WPARAM, LPARAM)> receive)
    : receive_(std::move(receive)) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windowClass); // fails harmlessly once registered
    window_.Reset(::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    ::SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void NoticeWindow::Post(HWND window, WPARAM first, LPARAM second) {
    ::PostMessageW(window, kNotice, first, second);
}

LRESULT CALLBACK NoticeWindow::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kNotice)
        return ::DefWindowProcW(handle, message, wParam, lParam);
    const auto* self = reinterpret_cast<NoticeWindow*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (self == nullptr)
        return 0;
    // A copy: the receiver may destroy this window and its owner.
    const std::function<void(WPARAM, LPARAM)> receive = self->receive_;
    receive(wParam, lParam);
    return 0;
}

} // namespace vantrel::platform::win32

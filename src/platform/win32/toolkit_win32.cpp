// The application and its message loop on Win32.
#include "platform/toolkit.hpp"

#include "core/centring.hpp"
#include "platform/com.hpp"
#include "platform/win32/controls_win32.hpp"
#include "platform/win32/panel_win32.hpp"
#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/toolkit_win32_form.hpp"
#include "platform/win32/toolkit_win32_queue.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::platform::win32 {

void RegisterWindowClasses() {
    static const bool registered = [] {
        RegisterFormClass();
        RegisterPanelClass();
        return true;
    }();
    (void)registered;
}

namespace {

// Escape pressed in the window or any of its controls. With no window focused, a key comes to
// the active window as a system key.
bool IsEscapeIn(HWND window, const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
           message.wParam == VK_ESCAPE &&
           (message.hwnd == window || ::IsChild(window, message.hwnd));
}

} // namespace

void HandleLoopMessage(HWND mainWindow, MSG& message) {
    // Before the dialog manager, which gives Escape in a pane to the pane.
    if (mainWindow != nullptr && IsEscapeIn(mainWindow, message) && PressCancelButton(mainWindow))
        return;
    // The form's own chords before the control with the focus, which would take them too
    // (Ctrl+letter types a control character in a pane); its key-down is the whole press.
    if (mainWindow != nullptr && PressShortCut(mainWindow, message))
        return;
    if (mainWindow != nullptr && ::IsDialogMessageW(mainWindow, &message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int FirstShowCommand(const STARTUPINFOW& startup) {
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED)
            return SW_SHOWMAXIMIZED;
        if (startup.wShowWindow == SW_SHOWMINNOACTIVE)
            return SW_SHOWMINNOACTIVE;
    }
    return SW_SHOWNORMAL;
}

void CentreOnPrimaryDisplay(HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    const core::Origin origin =
        core::CentredOrigin({::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
                            {bounds.right - bounds.left, bounds.bottom - bounds.top});
    ::SetWindowPos(window, nullptr, origin.left, origin.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace vantrel::platform::win32

namespace vantrel::platform::toolkit {
namespace {

// Set when the application was told to end before its loop ran; the loop then returns at
// once. Only a running loop gets a quit message: one posted outside it would end the next
// modal box instead.
bool quitRequested = false;
bool loopRunning = false;

} // namespace

void InitializeApplication() {
    // The application's own COM support: COM on the main thread once more, from the first
    // initialisation to the end of the program.
    static const ComApartment applicationApartment;
    win32::RegisterWindowClasses();
    quitRequested = false;
}

std::unique_ptr<ControlPeer> CreatePeer(TControl& control) {
    win32::RegisterWindowClasses();
    std::unique_ptr<win32::WindowPeer> peer;
    switch (control.Kind()) {
    case TControlKind::Form:
        peer = win32::MakeFormPeer(static_cast<TForm&>(control));
        break;
    case TControlKind::Panel:
        peer = win32::MakePanelPeer(control);
        break;
    default:
        peer = win32::MakeControlPeer(control);
        break;
    }
    peer->Update();
    return peer;
}

void RunMessageLoop(TForm& mainForm) {
    if (quitRequested) {
        quitRequested = false;
        return;
    }
    const HWND window = win32::WindowHandleOf(&mainForm);
    if (window == nullptr)
        return;
    win32::CentreOnPrimaryDisplay(window);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    // Activation gives the focus to the first control in tab order.
    ::ShowWindow(window, win32::FirstShowCommand(startup));

    loopRunning = true;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!win32::RunQueuedHandlerOf(message))
            win32::HandleLoopMessage(window, message);
        win32::RunDueHandlers();
    }
    loopRunning = false;
    quitRequested = false;
    win32::DropQueuedHandlers();
}

void QuitMessageLoop() {
    if (loopRunning)
        ::PostQuitMessage(0);
    else
        quitRequested = true;
}

void ProcessPendingEvents() {
    const HWND window = win32::WindowHandleOf(Application->MainForm);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // It ends the main loop: posted again for that loop to take.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        win32::HandleLoopMessage(window, message);
    }
}

} // namespace vantrel::platform::toolkit

/*
 * Drives a window from the thread that owns it, so that a test can act as user and message loop at
 * once. Key presses are built as messages and given straight to the program's loop handler, with
 * the thread's keyboard state set to match. Mouse input goes through the system instead, so it is
 * pumped until the thread has seen it. Work that must happen inside a loop the test does not
 * control gets there by a posted message or a timer. The fixture makes the form afresh for each
 * test and destroys it afterwards.
 */
#include "window_fixture.hpp"

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/texts.hpp"
#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::HandleLoopMessage;

constexpr UINT kRunStep = WM_APP + 1;
constexpr LPARAM kAltDown = LPARAM{1} << 29;

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunStep) {
        // The message carries ownership of a heap-allocated step, so the step is freed here even
        // if it throws.
        std::unique_ptr<std::function<void()>> step(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*step)();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// A window of the test's own that only takes messages: steps posted to it run when the
// program's loop dispatches them.
HWND Probe() {
    // Being static, the class is registered and the window created once, on the first call. The
    // window belongs to the thread making that call, whose loop therefore runs the steps.
    static const HWND probe = [] {
        WNDCLASSEXW probeClass{};
        probeClass.cbSize = sizeof probeClass;
        probeClass.lpfnWndProc = &ProbeProcedure;
        probeClass.hInstance = ::GetModuleHandleW(nullptr);
        probeClass.lpszClassName = L"VantrelTestProbe";
        ::RegisterClassExW(&probeClass);
        return ::CreateWindowExW(0, L"VantrelTestProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }();
    return probe;
}

// Keys held down for as long as the object lives, as the thread's keyboard state says.
class HeldKeys {
public:
    explicit HeldKeys(std::initializer_list<BYTE> keys) {
        ::GetKeyboardState(previous_);
        BYTE state[256];
        ::GetKeyboardState(state);
        // The high bit means down; the low toggle bit is left as it was. Objects nest: each
        // restores the state it found, so they must end in reverse order.
        for (BYTE key : keys)
            state[key] |= 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(previous_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE previous_[256];
};

void Handle(HWND mainWindow, HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG queued{};
    queued.hwnd = target;
    queued.message = message;
    queued.wParam = wParam;
    queued.lParam = lParam;
    queued.time = ::GetTickCount();
    HandleLoopMessage(mainWindow, queued);
    HandleWaitingMessages(mainWindow);
}

// A timer callback takes no argument of the caller's, so the answer reaches OfferAnswer through
// this variable.
thread_local std::function<bool()> pendingAnswer;

HWND ShownDialogOfThisThread() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM result) -> BOOL {
            wchar_t windowClass[16] = {};
            ::GetClassNameW(candidate, windowClass, 16);
            if (std::wstring(windowClass) == L"#32770" && ::IsWindowVisible(candidate)) {
                *reinterpret_cast<HWND*>(result) = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Runs whenever a loop on this thread dispatches the timer, a dialog's modal loop included. While
// no dialog is up the answer returns false and the timer keeps ticking.
void CALLBACK OfferAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (pendingAnswer && pendingAnswer()) {
        ::KillTimer(nullptr, timer);
        pendingAnswer = nullptr;
    }
}

} // namespace

RECT PlaceOf(HWND window) {
    RECT place{};
    ::GetWindowRect(window, &place);
    // GetParent also returns the owner of a popup, hence the style check. A child at (110, 60) on
    // the screen, in a parent whose client area starts at (100, 50), gives (10, 10).
    if (const HWND parent = ::GetParent(window);
        parent != nullptr && (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::wstring RawText(HWND window) {
    // One more character leaves room for the terminator; resizing to the count copied then drops
    // it, and an empty text ends up with size 0.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void HandleWaitingMessages(HWND mainWindow) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        HandleLoopMessage(mainWindow, message);
}

void PressKey(HWND mainWindow, UINT key, std::initializer_list<BYTE> held) {
    const HeldKeys holding(held);
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    {
        const HeldKeys down({static_cast<BYTE>(key)});
        Handle(mainWindow, ::GetFocus(), WM_KEYDOWN, key, 1 | scan);
    }
    // The focus is asked for again, as the key going down may have moved it. Bits 30 and 31 mark a
    // release: for Tab, scan code 0x0F, the value goes from 0x000F0001 to 0xC00F0001.
    Handle(mainWindow, ::GetFocus(), WM_KEYUP, key, 1 | scan | (LPARAM{3} << 30));
}

namespace {

// Whether this thread has taken in a mouse input of `flags` to `pixel`: the pointer is there
// (for a move), the left button is in its new state as the thread's input state says, and no
// mouse message waits in the queue.
bool MouseInputTakenIn(DWORD flags, POINT pixel) {
    if ((flags & MOUSEEVENTF_MOVE) != 0) {
        POINT at{};
        ::GetCursorPos(&at);
        // One pixel of slack allows for rounding in the absolute coordinates.
        if (std::abs(at.x - pixel.x) > 1 || std::abs(at.y - pixel.y) > 1)
            return false;
    }
    const bool down = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (((flags & MOUSEEVENTF_LEFTDOWN) != 0 && !down) ||
        ((flags & MOUSEEVENTF_LEFTUP) != 0 && down))
        return false;
    // The high word tells what is in the queue now; the low word would tell what arrived since the
    // last call.
    return HIWORD(::GetQueueStatus(QS_MOUSE)) == 0;
}

// Sends one mouse input (`point` in the input's own units) and handles what it brings, until
// the thread has taken it in at `pixel`. The deadline only keeps input that never comes from
// holding the suite.
void SendMouseInput(HWND mainWindow, DWORD flags, POINT point, POINT pixel) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = point.x;
    input.mi.dy = point.y;
    ::SendInput(1, &input, sizeof input);
    constexpr ULONGLONG kDeadlineMs = 20000;
    const ULONGLONG end = ::GetTickCount64() + kDeadlineMs;
    // Waits at most 10 ms a turn, so the state is checked again even if no message comes.
    do {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        HandleWaitingMessages(mainWindow);
    } while (!MouseInputTakenIn(flags, pixel) && ::GetTickCount64() < end);
    if (!MouseInputTakenIn(flags, pixel))
        ADD_FAILURE() << "mouse input " << flags << " not taken in " << kDeadlineMs / 1000
                      << " s after it was sent";
}

} // namespace

void MoveMouseTo(HWND mainWindow, POINT point) {
    // Absolute positions run from 0 to 65535 across the primary display.
    const POINT absolute{
        static_cast<LONG>((point.x * 65536 + 32768) / ::GetSystemMetrics(SM_CXSCREEN)),
        static_cast<LONG>((point.y * 65536 + 32768) / ::GetSystemMetrics(SM_CYSCREEN))};
    // Adding 32768 aims at the middle of the pixel. On a display 1920 wide, x = 100 gives 6586368
    // / 1920 = 3430, which maps back to 100.49, so pixel 100.
    SendMouseInput(mainWindow, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, absolute, point);
}

void PressMouseButton(HWND mainWindow, DWORD buttonEvent) {
    // Without the move flag the pixel is not compared and the button acts where the pointer
    // already is, so MoveMouseTo comes first.
    SendMouseInput(mainWindow, buttonEvent, {0, 0}, {0, 0});
}

void PressAccessKey(HWND mainWindow, wchar_t letter) {
    const HeldKeys alt({VK_MENU});
    Handle(mainWindow, ::GetFocus(), WM_SYSCHAR, letter, 1 | kAltDown);
}

void AnswerNextDialog(const std::function<void(HWND dialog)>& answer,
                      const std::function<void()>& show) {
    pendingAnswer = [answer] {
        const HWND dialog = ShownDialogOfThisThread();
        if (dialog == nullptr)
            return false;
        answer(dialog);
        return true;
    };
    // With no window the system picks the timer's id, so the returned one must be kept for
    // KillTimer.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &OfferAnswer);
    // Blocks while a modal dialog is up. The clean-up after it also covers a `show` that brought
    // up no dialog, so that no stale answer meets a later one.
    show();
    ::KillTimer(nullptr, timer);
    pendingAnswer = nullptr;
}

void RunInMessageLoop(std::function<void()> step) {
    ::PostMessageW(Probe(), kRunStep, 0,
                   reinterpret_cast<LPARAM>(new std::function<void()>(std::move(step))));
}

void Win32WindowTest::SetUp() {
    Application->DestroyForms();
    Application->Initialize();
    Application->Title = texts::kApplicationTitle;
    Application->CreateForm(Form1);
    form = Form1;
    window = platform::win32::WindowHandleOf(form);
    ASSERT_NE(window, nullptr);
}

void Win32WindowTest::TearDown() {
    Application->DestroyForms();
    Form1 = nullptr;
    // Empties the queue so that messages left by this test do not reach the next.
    HandleWaitingMessages(nullptr);
}

void Win32WindowTest::ShowWindow() {
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
    HandleWaitingMessages(window);
}

HWND Win32WindowTest::Handle(const TControl* control) const {
    return platform::win32::WindowHandleOf(control);
}

TControl* Win32WindowTest::FocusedControl() const {
    const HWND focus = ::GetFocus();
    for (TControl* control : std::vector<TControl*>{
             form->Edit2, form->ComboBox1, form->Button4, form->Button1, form->Button3,
             form->RecheckOnSaveBox, form->Button5, form->FileList, form->Memo3, form->Memo2}) {
        const HWND controlWindow = Handle(control);
        // Without the null check, a control with no window would match when nothing has the focus.
        if (focus != nullptr && (focus == controlWindow || ::IsChild(controlWindow, focus)))
            return control;
    }
    return nullptr;
}

} // namespace vantrel::testing

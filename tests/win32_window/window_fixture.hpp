// The main window made by the Win32 toolkit, and ways to drive it as the keyboard, the mouse
// and the message loop do, without waiting on the clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Unit1.hpp"
#include "platform/win32/toolkit_win32_system.hpp"

namespace vantrel::testing {

// The window's place in its parent's client area (a top-level window's: on the screen).
RECT PlaceOf(HWND window);

// The window's text as the system holds it.
std::wstring RawText(HWND window);

// Handles every message waiting in the thread's queue as the program's message loop does.
void HandleWaitingMessages(HWND mainWindow);

// A key pressed and released on the focused window, through the program's message loop.
// `held` lists the keys held down with it (VK_SHIFT, VK_MENU).
void PressKey(HWND mainWindow, UINT key, std::initializer_list<BYTE> held = {});
// Alt and a letter: the access key of a control.
void PressAccessKey(HWND mainWindow, wchar_t letter);

// The mouse pointer moved to `point` on the screen, and a button going down or up there
// (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP), through the system's input and the program's
// message loop.
void MoveMouseTo(HWND mainWindow, POINT point);
void PressMouseButton(HWND mainWindow, DWORD buttonEvent);

// Runs `show` (which shows a modal box or dialog); once a dialog window of this thread is up,
// runs `answer` on it from inside the dialog's own message loop. `answer` must close it.
void AnswerNextDialog(const std::function<void(HWND dialog)>& answer,
                      const std::function<void()>& show);

// Runs `step` from inside the program's message loop, once it runs.
void RunInMessageLoop(std::function<void()> step);

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window shown and active, as the user finds it.
    void ShowWindow();
    HWND Handle(const TControl* control) const;
    // The control whose window (or a part of it, such as a drop-down box's edit field) has
    // the focus.
    TControl* FocusedControl() const;

    TForm1* form = nullptr;
    HWND window = nullptr;
};

} // namespace vantrel::testing

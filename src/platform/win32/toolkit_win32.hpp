// The parts of the Win32 toolkit's message loop that tests drive one by one, and the placing
// of its top-level windows.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

namespace vantrel::platform::win32 {

// Registers the toolkit's window classes, once.
void RegisterWindowClasses();

// Handles one message of the loop (the main one, or the nested one of a handler that waits):
// Escape anywhere in the main window presses its form's cancel button when it has one, and a
// chord of the form's shortcuts runs its handler; the keys of the dialog manager (Tab,
// Shift+Tab, Enter on a button, Alt+letter) go to the main window's controls first, the rest is
// dispatched.
void HandleLoopMessage(HWND mainWindow, MSG& message);

// How the main window is first shown, from the way the program was started: maximised or
// minimised without activation when asked for exactly that, normally otherwise.
int FirstShowCommand(const STARTUPINFOW& startup);

// Moves `window` into the middle of the primary display, its frame included (the main window
// as it is first shown, and the message boxes).
void CentreOnPrimaryDisplay(HWND window);

} // namespace vantrel::platform::win32

// Forms: top-level windows of the toolkit's own class, with a resizable frame, the program's
// icon, and the focus kept among their controls as a dialog box keeps it.
#pragma once

#include <memory>

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

// The resource name of the program's main icon, the one the system shows for the program.
inline constexpr const wchar_t* kMainIconName = L"MAINICON";

void RegisterFormClass();
std::unique_ptr<WindowPeer> MakeFormPeer(TForm& form);

// Presses the cancel button of the form whose window is `formWindow` (as a click does: an
// exception goes to the application) and gives true; false when the form has no cancel button
// that can be pressed now.
bool PressCancelButton(HWND formWindow);

// Runs the handler of the form whose window is `formWindow` for the key chord that `message`
// presses in that window (Ctrl, or Ctrl and Shift, with a letter; F1 to F12 with or without
// Ctrl and Shift; Alt up in either case) and gives true; false for any other message, and for
// a chord the form has no handler for, which then goes on to the control as always (Ctrl+C
// copies in an edit box).
bool PressShortCut(HWND formWindow, const MSG& message);

} // namespace vantrel::platform::win32

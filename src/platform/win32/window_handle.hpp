// The system windows behind the program's forms and controls, for services that need an
// owner window (the shell's boxes, the file dialog) and for tests.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include "platform/forms.hpp"

namespace vantrel::platform::win32 {

// The window of `control` (a form's is its top-level window); null when it has none.
HWND WindowHandleOf(const TControl* control);
HWND WindowHandleOf(const TForm* form);

// The form's window while it is shown, else null: the owner for a box or dialog, which a
// hidden owner would keep out of sight.
HWND VisibleWindowOf(const TForm* form);

} // namespace vantrel::platform::win32

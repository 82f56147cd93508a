// Files dropped on a window from the desktop: the system's drop (WM_DROPFILES) read out.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/toolkit_win32_system.hpp"

#include <shellapi.h>

namespace vantrel::platform::win32 {

// The paths that `drop` carries, as the program's texts, in the order the desktop gave them.
// The drop is finished (its memory given back to the system) whatever happens.
std::vector<std::string> TakeDroppedFiles(HDROP drop);

} // namespace vantrel::platform::win32

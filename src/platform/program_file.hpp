// Where the program's own file lies.
#pragma once

#include <string>

namespace vantrel::platform {

// The full path of the running program's file as the system reports it: not the name it was
// started by (argument 0) and not relative to the current folder. Empty when the system cannot
// tell.
std::string ProgramFilePath();

} // namespace vantrel::platform

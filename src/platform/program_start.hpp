// Starting another program, such as the user's editor, and leaving it to run on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform {

// Starts `arguments[0]` (found on the PATH when it names no folder) with the rest as its
// arguments, each passed as exactly one argument whatever it holds (blanks, quotes, ";", "$"),
// without any shell; does not wait for it. The program gets none of this program's files or
// pipes, and outlives it. Returns nothing when it started, else the system's reason (a short
// text such as "No such file or directory"; also for an empty list).
std::optional<std::string> StartProgram(const std::vector<std::string>& arguments);

} // namespace vantrel::platform

// The program's own splitting of the command line the system hands over in UTF-16.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform::win32 {

// `commandLine` in UTF-8, split into arguments by core::SplitCommandLine.
std::vector<std::string> SplitWideCommandLine(std::wstring_view commandLine);

} // namespace vantrel::platform::win32

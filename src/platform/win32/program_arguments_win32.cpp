// Windows hands a program one command line; the program splits it by its own rules, on the
// line as the system gives it in UTF-16, so that no character is lost to the ANSI code page.
#include "platform/program_arguments.hpp"

#include "core/command_line.hpp"
#include "platform/win32/program_arguments_win32.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

namespace vantrel::platform {

namespace win32 {

std::vector<std::string> SplitWideCommandLine(std::wstring_view commandLine) {
    return core::SplitCommandLine(Utf8FromWide(commandLine));
}

} // namespace win32

// The runtime's argv is split by other rules (backslashes escape quotes there) and holds
// ANSI text, so it is not used.
std::vector<std::string> ProgramArguments(int /*argc*/, char** /*argv*/) {
    return win32::SplitWideCommandLine(::GetCommandLineW());
}

} // namespace vantrel::platform

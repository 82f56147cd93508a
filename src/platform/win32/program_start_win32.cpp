// Starting a program on Windows: CreateProcessW with a command line the program's C runtime
// splits back into the same arguments (core::QuotedCommandLine). The system finds the program
// from the line's first word: in this program's folder, the current folder, the system's
// folders and then the PATH, adding ".exe" to a name without an extension. The program gets
// none of this program's handles, and both of its handles are closed at once.
#include "platform/program_start.hpp"

#include <windows.h>

#include "core/quoted_command_line.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

namespace {

// The system's text for `error`, without the line break it ends in.
std::string ReasonOf(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0)
        return "Error " + std::to_string(error);
    std::wstring reason(text, length);
    ::LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '))
        reason.pop_back();
    return win32::Utf8FromWide(reason);
}

} // namespace

std::optional<std::string> StartProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return ReasonOf(ERROR_INVALID_PARAMETER);
    // CreateProcessW may write into the line: it gets a buffer of its own.
    std::wstring line = win32::WideFromUtf8(core::QuotedCommandLine(arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return ReasonOf(::GetLastError());
    const win32::UniqueHandle process(started.hProcess);
    const win32::UniqueHandle thread(started.hThread);
    return std::nullopt;
}

} // namespace vantrel::platform

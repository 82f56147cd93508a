// A child program for the runner's tests on Windows. Its arguments, split from its command
// line by the program's own rules, are actions done in order:
//   out=N[/C]    writes N pattern bytes to standard output, C bytes per write (default: N)
//   err=N[/C]    the same on standard error
//   both=N/C     N pattern bytes to each of standard output and error, C bytes per write,
//                alternating between the two
//   say=TEXT     writes TEXT to standard output; shout=TEXT to standard error
//   echo         copies standard input to standard output up to its end
//   sleep=MS     sleeps MS milliseconds; sleep=forever never wakes
//   grandchild   starts a copy of itself that sleeps for ever, with the same standard
//                handles, and tells its process id as "grandchild ID\n" on standard error
//   pid=PATH     writes its process id to the file PATH
//   run          runs a copy of itself through the runner, with every argument after this one
//                as its actions, and ends when the copy ends (they are not actions here)
//   args         writes every argument after this one, each followed by a NUL byte, and
//                ends (they are not actions)
//   exit=CODE    ends with CODE, any 32-bit unsigned number
// With no exit action it ends with 0 after the last action.
#include "byte_pattern.hpp"
#include "platform/process.hpp"
#include "platform/program_arguments.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::testing::PatternByte;
using vantrel::testing::PatternStream;

HANDLE Output() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

HANDLE Error() {
    return ::GetStdHandle(STD_ERROR_HANDLE);
}

[[noreturn]] void Fail(std::string_view what) {
    const std::string text = "child_helper: " + std::string(what) + "\n";
    DWORD written = 0;
    ::WriteFile(Error(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::ExitProcess(100);
}

void WriteAll(HANDLE to, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(to, data, static_cast<DWORD>(size), &written, nullptr)) {
            Fail("write failed");
        }
        data += written;
        size -= written;
    }
}

void WriteText(HANDLE to, std::string_view text) {
    WriteAll(to, text.data(), text.size());
}

unsigned long long Number(std::string_view text) {
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            Fail("not a number: " + std::string(text));
        }
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return value;
}

void WritePattern(HANDLE to, PatternStream stream, std::size_t offset, std::size_t count) {
    std::string chunk(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        chunk[i] = PatternByte(stream, offset + i);
    }
    WriteAll(to, chunk.data(), chunk.size());
}

// "N" or "N/C", C defaulting to N.
void WritePatterns(std::string_view sizes, bool toOutput, bool toError) {
    const std::size_t slash = sizes.find('/');
    const auto size = static_cast<std::size_t>(Number(sizes.substr(0, slash)));
    std::size_t chunk = slash == std::string_view::npos
                            ? size
                            : static_cast<std::size_t>(Number(sizes.substr(slash + 1)));
    chunk = std::max<std::size_t>(chunk, 1);
    for (std::size_t offset = 0; offset < size; offset += chunk) {
        const std::size_t count = std::min(chunk, size - offset);
        if (toOutput) {
            WritePattern(Output(), PatternStream::Output, offset, count);
        }
        if (toError) {
            WritePattern(Error(), PatternStream::Error, offset, count);
        }
    }
}

// Copies standard input to standard output until a read reports its end (or fails, which a
// closed pipe does).
void Echo() {
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer.data(),
                        static_cast<DWORD>(buffer.size()), &got, nullptr) ||
            got == 0) {
            return;
        }
        WriteAll(Output(), buffer.data(), got);
    }
}

std::wstring OwnPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self;
}

// The process id of a copy of this program started with `action`.
DWORD StartCopy(const std::wstring& action) {
    std::wstring line = L"\"" + OwnPath() + L"\" " + action;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started)) {
        Fail("cannot start a copy of itself");
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return started.dwProcessId;
}

void WritePid(const std::string& path) {
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Fail("cannot write " + path);
    }
    WriteText(file, std::to_string(::GetCurrentProcessId()));
    ::CloseHandle(file);
}

// Runs a copy of this program with `actions` as the program runs a check.
int RunCopy(const std::vector<std::string>& actions) {
    std::string line = "\"" + vantrel::platform::win32::Utf8FromWide(OwnPath()) + "\"";
    for (const std::string& action : actions) {
        line += " \"" + action + "\"";
    }
    vantrel::core::ByteStream input;
    vantrel::core::ByteStream output;
    vantrel::core::ByteStream error;
    return vantrel::platform::RunChild(vantrel::core::CommandLine{line, {}}, input, output, error)
        .exitCode;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = vantrel::platform::ProgramArguments(argc, argv);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view action = arguments[i];
        const std::size_t equals = action.find('=');
        const std::string_view name = action.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : action.substr(equals + 1);
        if (name == "out" || name == "err" || name == "both") {
            WritePatterns(value, name != "err", name != "out");
        } else if (name == "say") {
            WriteText(Output(), value);
        } else if (name == "shout") {
            WriteText(Error(), value);
        } else if (name == "echo") {
            Echo();
        } else if (name == "sleep") {
            ::Sleep(value == "forever" ? INFINITE : static_cast<DWORD>(Number(value)));
        } else if (name == "grandchild") {
            WriteText(Error(), "grandchild " + std::to_string(StartCopy(L"sleep=forever")) + "\n");
        } else if (name == "pid") {
            WritePid(std::string(value));
        } else if (name == "run") {
            return RunCopy(
                {arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end()});
        } else if (name == "args") {
            for (std::size_t j = i + 1; j < arguments.size(); ++j) {
                WriteAll(Output(), arguments[j].c_str(), arguments[j].size() + 1);
            }
            return 0;
        } else if (name == "exit") {
            ::ExitProcess(static_cast<UINT>(Number(value)));
        } else {
            Fail("unknown action: " + std::string(action));
        }
    }
    return 0;
}

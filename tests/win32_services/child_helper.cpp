// The child helper's Windows part. Its arguments are split from its command line by the
// program's own rules. Beyond the shared actions (tests/common/child_helper.hpp):
//   run          runs a copy of itself through the runner, with every argument after this one
//                as its actions, and ends when the copy ends (they are not actions here)
//   breakaway    starts a copy of itself that sleeps for ever, asking for it to leave the job
//                (CREATE_BREAKAWAY_FROM_JOB); tells "grandchild ID\n" on standard error when
//                it was started, "breakaway refused\n" when the system refused
//   handles      writes how many handles it holds, as "N handles"
// exit=CODE takes any 32-bit unsigned number; the grandchild sleeps for ever.
#include "../common/child_helper.hpp"

#include "open_handles.hpp"
#include "platform/process.hpp"
#include "platform/program_arguments.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <string>
#include <vector>

namespace vantrel::testing::child {

namespace {

HANDLE Handle(Stream stream) {
    return ::GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

std::wstring OwnPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self;
}

// Runs a copy of this program with `actions` as the program runs a check.
int RunCopy(std::span<const std::string> actions) {
    // Appended piece by piece: GCC 12 takes a chain of + here for an overlapping copy.
    std::string line = "\"";
    line += platform::win32::Utf8FromWide(OwnPath());
    line += '"';
    for (const std::string& action : actions) {
        line.append(" \"").append(action).append("\"");
    }
    core::ByteStream input;
    core::ByteStream output;
    core::ByteStream error;
    return platform::RunChild(core::CommandLine{line, {}}, input, output, error).exitCode;
}

} // namespace

void Fail(std::string_view what) {
    const std::string text = "child_helper: " + std::string(what) + "\n";
    DWORD written = 0;
    ::WriteFile(Handle(Stream::Error), text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
    ::ExitProcess(100);
}

void WriteAll(Stream to, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!::WriteFile(Handle(to), data, static_cast<DWORD>(size), &written, nullptr)) {
            Fail("write failed");
        }
        data += written;
        size -= written;
    }
}

// A failed read ends the input as well: a closed pipe reports its end so.
std::size_t ReadInput(char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got,
                    nullptr)) {
        return 0;
    }
    return got;
}

void Sleep(std::optional<unsigned long long> milliseconds) {
    ::Sleep(milliseconds ? static_cast<DWORD>(*milliseconds) : INFINITE);
}

// Starts a copy of this program that sleeps for ever, with the same standard handles and
// the creation flags `flags`; its id, or 0 when the system refused.
DWORD StartSleepingCopy(DWORD flags) {
    std::wstring line = L"\"" + OwnPath() + L"\" sleep=forever";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                          &startup, &started)) {
        return 0;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return started.dwProcessId;
}

unsigned long long StartGrandchild(std::string_view how) {
    if (how != "sleep") {
        Fail("unknown grandchild: " + std::string(how));
    }
    const DWORD id = StartSleepingCopy(0);
    if (id == 0) {
        Fail("cannot start a copy of itself");
    }
    return id;
}

unsigned long long OwnProcessId() {
    return ::GetCurrentProcessId();
}

void EndWith(unsigned long long code) {
    ::ExitProcess(static_cast<UINT>(code));
}

bool SystemAction(std::string_view name, std::string_view, std::span<const std::string> rest) {
    if (name == "handles") {
        const std::string told = std::to_string(CountOpenHandles()) + " handles";
        WriteAll(Stream::Output, told.data(), told.size());
        return true;
    }
    if (name == "breakaway") {
        const DWORD id = StartSleepingCopy(CREATE_BREAKAWAY_FROM_JOB);
        const std::string told = id == 0 ? std::string("breakaway refused\n")
                                         : "grandchild " + std::to_string(id) + "\n";
        WriteAll(Stream::Error, told.data(), told.size());
        return true;
    }
    if (name != "run") {
        return false;
    }
    EndWith(static_cast<unsigned long long>(RunCopy(rest)));
}

} // namespace vantrel::testing::child

int main(int argc, char** argv) {
    return vantrel::testing::child::RunActions(vantrel::platform::ProgramArguments(argc, argv));
}

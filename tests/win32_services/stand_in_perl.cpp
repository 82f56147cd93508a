// A stand-in for the Perl interpreter, built as perl.exe beside the test programs: Wine has no
// Windows Perl, and a Linux program started from Wine bypasses the pipes.
//
// Given "<option> -- <path>" (split as the C runtime splits a command line), it opens the script
// by its UTF-16 path and imitates a syntax check on the one thing it looks at, braces:
//   - balanced:     "<path> syntax OK", exit code 0;
//   - unbalanced:   perl's two lines for a missing or an unmatched right curly bracket, then
//                   "<path> had compilation errors.", exit code 255;
//   - no such file: "Can't open perl script "<path>": No such file or directory", exit code 2.
// Like perl on Windows it writes to standard error in the ANSI code page, lines ending in
// CR LF: a character that code page lacks comes out as the code page's substitute.
//
// Each line that holds "STAND-IN-WARNING" gets a warning before the verdict, as perl writes one
// for a constant in void context: "Useless use of a constant ("STAND-IN-WARNING") in void
// context at <path> line N.".
//
// Marks in the script stand for what a script's BEGIN blocks can do while it is checked:
//   - "BEGIN { sleep": it sleeps for ever, writing nothing;
//   - "BEGIN { system": it starts another perl.exe (itself, as "perl.exe -e sleep", which
//     sleeps for ever, on its standard handles) and then sleeps for ever;
//   - "STAND-IN-OUTPUT N M": before the check it writes N warning lines and then one line of
//     M characters to standard output.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

namespace {

std::string Ansi(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int needed =
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

void Say(const std::string& line) {
    const std::string text = line + "\r\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
}

bool ReadWhole(const wchar_t* path, std::string& contents) {
    const HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        contents.append(buffer, got);
    }
    ::CloseHandle(file);
    return true;
}

void WriteOutput(const std::string& text) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
}

// Starts this program again as "perl.exe -e sleep" on the same standard handles, as perl's
// system() does: the child holds the check's pipes too.
void StartSleepingChild() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" -e sleep";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &started)) {
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
}

// Does what the marks in the script ask for before the check.
void RunBeginBlocks(const std::string& path, const std::string& script) {
    if (script.find("BEGIN { system") != std::string::npos) {
        StartSleepingChild();
        ::Sleep(INFINITE);
    }
    if (script.find("BEGIN { sleep") != std::string::npos) {
        ::Sleep(INFINITE);
    }
    const std::size_t mark = script.find("STAND-IN-OUTPUT ");
    if (mark == std::string::npos) {
        return;
    }
    unsigned long lines = 0;
    unsigned long length = 0;
    std::istringstream(script.substr(mark + 16)) >> lines >> length;
    std::string text;
    for (unsigned long line = 1; line <= lines; ++line) {
        text += "Useless use of a constant (\"warning\") in void context at " + path + " line " +
                std::to_string(line) + ".\r\n";
    }
    WriteOutput(text);
    WriteOutput(std::string(length, 'x') + "\r\n");
}

// The warnings of the lines marked for one.
void SayWarnings(const std::string& path, const std::string& script) {
    constexpr std::string_view kMark = "STAND-IN-WARNING";
    int line = 1;
    for (std::size_t start = 0; start < script.size(); ++line) {
        const std::size_t end = std::min(script.find('\n', start), script.size());
        if (std::string_view(script).substr(start, end - start).find(kMark) !=
            std::string_view::npos) {
            Say("Useless use of a constant (\"" + std::string(kMark) + "\") in void context at " +
                path + " line " + std::to_string(line) + ".");
        }
        start = end + 1;
    }
}

int Check(const std::string& path, const std::string& script) {
    SayWarnings(path, script);
    int depth = 0;
    int line = 1;
    for (const char c : script) {
        if (c == '\n') {
            ++line;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            const std::string at = path + " line " + std::to_string(line);
            Say("Unmatched right curly bracket at " + at + ", at end of line");
            Say("syntax error at " + at + ", near \"}\"");
            Say(path + " had compilation errors.");
            return 255;
        }
    }
    if (depth > 0) {
        const int last = !script.empty() && script.back() == '\n' ? line - 1 : line;
        const std::string at = path + " line " + std::to_string(last);
        Say("Missing right curly or square bracket at " + at + ", at end of line");
        Say("syntax error at " + at + ", at EOF");
        Say(path + " had compilation errors.");
        return 255;
    }
    Say(path + " syntax OK");
    return 0;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // The child a script's "BEGIN { system" starts.
    if (arguments != nullptr && count == 3 && std::wstring_view(arguments[1]) == L"-e" &&
        std::wstring_view(arguments[2]) == L"sleep") {
        ::Sleep(INFINITE);
    }
    // "<option> -- <path>": the "--" that ends the options comes right before the path.
    if (arguments == nullptr || count != 4 || std::wstring_view(arguments[2]) != L"--") {
        Say("stand-in perl: expects an option, \"--\" and a script path");
        return 2;
    }
    const std::string path = Ansi(arguments[3]);
    std::string script;
    const bool found = ReadWhole(arguments[3], script);
    ::LocalFree(arguments);
    if (!found) {
        Say("Can't open perl script \"" + path + "\": No such file or directory");
        return 2;
    }
    RunBeginBlocks(path, script);
    return Check(path, script);
}

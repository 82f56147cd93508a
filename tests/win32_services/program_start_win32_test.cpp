// Starting programs on Windows with a real child: a helper built beside this test program
// writes the arguments it got into a file.
#include "platform/program_start.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kHelperName = "vantrel_win32_arguments_helper";

std::string ThisProgramsFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return win32::Utf8FromWide(
        std::filesystem::path(std::wstring(path, length)).parent_path().wstring());
}

// Starts the helper as `program` with `arguments` and gives the arguments it wrote down.
Strings Report(const testing::ScratchFolder& folder, const std::string& program,
               const Strings& arguments) {
    const std::string out = folder.File("report");
    Strings command{program, out};
    command.insert(command.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(StartProgram(command), std::nullopt) << program;
    // The helper writes its report whole (renamed into place) as its last step; the deadline
    // only keeps a helper that never does from holding the suite.
    constexpr int kDeadlineMs = 60000;
    for (int waited = 0;
         waited < kDeadlineMs && !std::filesystem::exists(testing::PathFromUtf8(out)); waited += 10)
        ::Sleep(10);
    if (!std::filesystem::exists(testing::PathFromUtf8(out))) {
        ADD_FAILURE() << program << " wrote no report within " << kDeadlineMs / 1000 << " s";
        return {};
    }
    const std::string bytes = testing::ReadWholeFile(testing::PathFromUtf8(out));
    std::filesystem::remove(testing::PathFromUtf8(out));
    Strings fields;
    std::string field;
    for (const char c : bytes) {
        if (c == '\0')
            fields.push_back(std::exchange(field, {}));
        else
            field += c;
    }
    return fields;
}

TEST(ProgramStartWin32Test, EachArgumentArrivesWhole) {
    const testing::ScratchFolder folder;
    const Strings arguments{
        "C:\\Users\\\xE5\xA4\xAA\xE9\x83\x8E\\my script.pl", // 太郎
        R"(say "hi")",
        R"(C:\dir with blanks\)",
        R"(a\\"b)",
        "",
        "a;b & echo %PATH% | x > y",
        "$HOME",
        "tab\there",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.pl", // 日本語.pl
    };
    // By its full path, and by its name alone: the system looks in this program's folder.
    const std::string programs[] = {ThisProgramsFolder() + "\\" + kHelperName + ".exe",
                                    kHelperName};
    for (const std::string& program : programs)
        EXPECT_EQ(Report(folder, program, arguments), arguments) << program;
}

TEST(ProgramStartWin32Test, GivesTheSystemsReasonWhenItCannotStart) {
    const testing::ScratchFolder folder;
    const Strings missing[] = {
        {"vantrel-no-such-program", "a.pl"}, {folder.File("missing\\editor.exe")}, {}};
    for (const Strings& arguments : missing) {
        const std::optional<std::string> reason = StartProgram(arguments);
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->empty());
        EXPECT_EQ(reason->find_first_of("\r\n"), std::string::npos) << *reason;
    }
}

} // namespace
} // namespace vantrel::platform

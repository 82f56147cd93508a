// The check command line through the runner, with the stand-in perl.exe that is built beside
// this program: the system finds "perl" in the program's own folder before anywhere else,
// whatever the current folder.
#include "core/check_command.hpp"
#include "platform/process.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using win32::Utf8FromAnsi;
using win32::Utf8FromWide;
using win32::WideFromUtf8;

// The path as an interpreter writes it: in the ANSI code page, any character it lacks
// replaced by the code page's substitute.
std::string AsWrittenInTheAnsiCodePage(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const int length = static_cast<int>(wide.size());
    const int needed =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, bytes.data(), needed, nullptr, nullptr);
    return Utf8FromAnsi(bytes);
}

// A folder of its own under the temporary folder, made the current folder while it lives,
// removed with all it holds at the end.
class ScratchFolder {
public:
    ScratchFolder()
        : previous_(fs::current_path()),
          path_(fs::temp_directory_path() /
                ("vantrel-services-" + std::to_string(::GetCurrentProcessId()))) {
        fs::create_directories(path_);
        fs::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes `contents` to the file at `relative` (UTF-8, folders made as needed) and gives
    // its full path in UTF-8.
    std::string Write(const std::string& relative, const std::string& contents) const {
        const fs::path file = path_ / fs::path(WideFromUtf8(relative));
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return Utf8FromWide(file.wstring());
    }

    std::string PathOf(const std::string& relative) const {
        return Utf8FromWide((path_ / fs::path(WideFromUtf8(relative))).wstring());
    }

private:
    fs::path previous_;
    fs::path path_;
};

struct Checked {
    ChildRun run;
    std::size_t outputSize = 0;
    std::string error; // in UTF-8
};

Checked Check(const std::string& path) {
    core::ByteStream input;
    core::ByteStream output;
    core::ByteStream error;
    Checked checked;
    checked.run = RunChild(core::MakeCheckCommandLine("-wc", path), input, output, error);
    checked.outputSize = output.Size();
    checked.error = Utf8FromAnsi(std::string(error.Data(), error.Size()));
    return checked;
}

TEST(CheckWithStandInTest, RunsPerlOnTheQuotedPathAndCollectsItsVerdict) {
    const ScratchFolder folder;
    const std::string clean = "use strict;\nsub f { return { a => 1 }; }\nprint f();\n";
    const std::string missingBrace = "use strict;\nsub f {\n  print 1;\n";
    struct Case {
        std::string name;
        std::string path;
        int exitCode;
        std::string verdict; // "%s" stands for the path as the interpreter writes it
    };
    const Case cases[] = {
        {"blanks", folder.Write("with blanks\\my script.pl", clean), 0, "%s syntax OK\r\n"},
        // Outside code page 1252 (Wine's usual one): only the wide command line brings this
        // path over whole.
        {"Japanese", folder.Write("日本語のフォルダ\\文法チェック.pl", clean), 0,
         "%s syntax OK\r\n"},
        {"missing brace", folder.Write("missing brace.pl", missingBrace), 255,
         "Missing right curly or square bracket at %s line 3, at end of line\r\n"
         "syntax error at %s line 3, at EOF\r\n"
         "%s had compilation errors.\r\n"},
        {"missing file", folder.PathOf("ない.pl"), 2,
         "Can't open perl script \"%s\": No such file or directory\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = c.verdict;
        const std::string written = AsWrittenInTheAnsiCodePage(c.path);
        for (std::size_t at; (at = expected.find("%s")) != std::string::npos;) {
            expected.replace(at, 2, written);
        }
        const Checked checked = Check(c.path);
        EXPECT_TRUE(checked.run.launched);
        EXPECT_FALSE(checked.run.waitFailed);
        EXPECT_EQ(checked.run.exitCode, c.exitCode);
        EXPECT_EQ(checked.outputSize, 0u);
        EXPECT_EQ(checked.error, expected);
    }
}

} // namespace
} // namespace vantrel::platform

// The program's own path: this test program's, and that of a helper program copied to other
// names and places, which writes the path it finds.
#include "platform/program_file.hpp"

#include "core/check_command.hpp"
#include "platform/process.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::PathFromUtf8;
using testing::ScratchFolder;

constexpr const char* kHelperName = "vantrel_win32_program_file_helper.exe";

TEST(ProgramFileWin32Test, NamesThisProgram) {
    const std::string path = ProgramFilePath();
    const fs::path native = PathFromUtf8(path);
    EXPECT_TRUE(native.is_absolute()) << path;
    EXPECT_EQ(native.filename(), L"vantrel_win32_settings_shortcuts_tests.exe");
    EXPECT_TRUE(fs::is_regular_file(native)) << path;
}

TEST(ProgramFileWin32Test, NamesTheFileTheProgramWasStartedFrom) {
    const ScratchFolder folder;
    // A path beyond the first buffer's 260 characters cannot be started from here; the test
    // program_file_deep_path starts one through Wine.
    const std::string copies[] = {
        folder.File("renamed.exe"),
        folder.File("日本語のフォルダ\\with blanks.exe"),
    };
    const fs::path helper = PathFromUtf8(ProgramFilePath()).parent_path() / kHelperName;
    for (const std::string& copy : copies) {
        SCOPED_TRACE(copy);
        fs::create_directories(PathFromUtf8(copy).parent_path());
        fs::copy_file(helper, PathFromUtf8(copy));
        core::ByteStream input;
        core::ByteStream output;
        core::ByteStream error;
        const ChildRun run =
            RunChild(core::CommandLineFromText("\"" + copy + "\""), input, output, error);
        ASSERT_TRUE(run.launched);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(std::string(output.Data(), output.Size()), copy);
    }
}

} // namespace
} // namespace vantrel::platform

// The program's own file as the system reports it, and the settings base path made from it.
#include "platform/program_file.hpp"

#include "core/paths.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFilePath, IsTheFullPathOfThisTestProgram) {
    const std::string path = ProgramFilePath();
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_EQ(path, fs::canonical(VANTREL_SHORTCUT_TESTS).string());
}

// The helper reports ProgramFilePath() and FolderOf(it) + "Vantrel", then its arguments.
TEST(ProgramFilePath, FollowsTheFileNotItsNameArgumentOrCurrentFolder) {
    const testing::ScratchFolder scratch;
    const fs::path copy = scratch.Path() / "other place" / "renamed helper";
    fs::create_directories(copy.parent_path());
    fs::copy_file(VANTREL_SHELL_HELPER, copy);
    const fs::path link = scratch.Path() / "links" / "vantrel";
    fs::create_directories(link.parent_path());
    fs::create_symlink(copy, link);
    // A path longer than a first guess at its length.
    const fs::path deep =
        scratch.Path() / std::string(200, 'd') / std::string(200, 'e') / "vantrel";
    fs::create_directories(deep.parent_path());
    fs::copy_file(VANTREL_SHELL_HELPER, deep);
    const fs::path elsewhere = scratch.Path() / "elsewhere";
    fs::create_directories(elsewhere);
    // A backslash is part of a Linux file name, not a separator.
    const fs::path backslashed = scratch.Path() / "back\\slash" / "vantrel\\copy";
    fs::create_directories(backslashed.parent_path());
    fs::copy_file(VANTREL_SHELL_HELPER, backslashed);

    const struct {
        fs::path started;
        fs::path file;
    } cases[] = {
        {copy, copy},
        // Started through a symbolic link, the program is still the file the link leads to.
        {link, copy},
        {deep, deep},
        {backslashed, backslashed},
    };
    for (const auto& c : cases) {
        const auto run = testing::RunProgram(c.started.string(), {"not/its/path"}, elsewhere);
        ASSERT_EQ(run.exitCode, 0) << c.started;
        const std::string expected = c.file.string() + '\0' +
                                     (c.file.parent_path() / "Vantrel").string() + '\0' +
                                     "not/its/path" + '\0';
        EXPECT_EQ(run.output, expected) << c.started;
    }
}

} // namespace
} // namespace vantrel::platform

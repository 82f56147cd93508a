// The folder walk over what only POSIX file systems hold: FIFOs, devices, links (one of them a
// loop), a folder without permission and a name that is not UTF-8.
#include "core/folder_files.hpp"
#include "platform/project_files.hpp"

#include "scratch_folder.hpp"
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

namespace fs = std::filesystem;

TEST(FolderFilesPosix, OnlyRegularFilesAndNoLinkedFolders) {
    const vantrel::testing::ScratchFolder scratch("vantrel-folder");
    const fs::path root = scratch.Path();
    fs::create_directories(root / "lib");
    vantrel::testing::WriteWholeFile(root / "lib" / "Foo.pm", "package Foo;\n1;\n");
    // This name is not valid UTF-8, yet its bytes have to come back unchanged. As 0xFF is above
    // every ASCII byte, the file sorts last in the expected list.
    vantrel::testing::WriteWholeFile(root / "\xff\xfe.pl", "");
    ASSERT_EQ(::mkfifo((root / "pipe.pl").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0); // would hold a read of its first line
    // The link leads back to the root, so a walk that followed it would meet lib/Foo.pm again as
    // loop/lib/Foo.pm, loop/loop/lib/Foo.pm and so on.
    fs::create_directory_symlink(".", root / "loop");
    fs::create_directory_symlink("lib", root / "lib-link");
    fs::create_symlink("lib/Foo.pm", root / "alias.pm");
    fs::create_symlink("none.pl", root / "dangling.pl");
    // The name ends in .pl but the link leads to a device, so it stays out like the dangling one;
    // alias.pm leads to a regular file and is listed under its own name.
    fs::create_symlink("/dev/null", root / "null.pl");

    const FolderFiles found =
        ListFolderFiles(platform::ProjectFileSystem(), scratch.PathText(), kPosixPathStyle);
    EXPECT_EQ(found.files, (std::vector<std::string>{"alias.pm", "lib/Foo.pm", "\xff\xfe.pl"}));
    EXPECT_TRUE(found.unreadableFolders.empty());
}

TEST(FolderFilesPosix, FolderWithoutPermissionIsReported) {
    const vantrel::testing::ScratchFolder scratch("vantrel-folder");
    const fs::path root = scratch.Path();
    for (const char* folder : {"a", "locked", "z"}) {
        fs::create_directories(root / folder);
        vantrel::testing::WriteWholeFile(root / folder / "x.pl", "");
    }
    fs::permissions(root / "locked", fs::perms::none);
    // The mode alone does not tell whether the folder is closed to this user, since root may open
    // it all the same, so the test tries it.
    if (DIR* opened = ::opendir((root / "locked").c_str())) {
        ::closedir(opened);
        fs::permissions(root / "locked", fs::perms::owner_all);
        GTEST_SKIP() << "this user reads folders without permission (root)";
    }
    const FolderFiles found =
        ListFolderFiles(platform::ProjectFileSystem(), scratch.PathText(), kPosixPathStyle);
    // Given back before the checks, because an ordinary user can neither list nor empty a folder
    // without permissions.
    fs::permissions(root / "locked", fs::perms::owner_all);
    EXPECT_EQ(found.files, (std::vector<std::string>{"a/x.pl", "z/x.pl"}));
    EXPECT_EQ(found.unreadableFolders, (std::vector<std::string>{"locked"}));
    EXPECT_FALSE(found.rootUnreadable);
}

} // namespace
} // namespace vantrel::core

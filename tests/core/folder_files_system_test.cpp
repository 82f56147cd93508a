// The files a folder check takes from a real folder, asked of this system's own calls: names
// that are not ASCII, left-out folders, a "#!" line read from a file.
#include "core/folder_files.hpp"
#include "core/project_paths.hpp"
#include "platform/project_files.hpp"

#include "scratch_folder.hpp"
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

namespace fs = std::filesystem;
using vantrel::testing::PathFromUtf8;

TEST(FolderFilesSystem, PerlFilesOfARealFolder) {
    const vantrel::testing::ScratchFolder scratch("vantrel-folder");
    const PathStyle& style = platform::SystemPathStyle();
    const std::string root = JoinPath(scratch.PathText(), "プロジェクト", style);
    // Takes paths below the root in UTF-8 with '/' and makes the folders above the file first.
    // PathFromUtf8 matters on Windows, where a path built from a plain narrow string would be read
    // in the active code page.
    const auto write = [&](const std::string& relative, const std::string& bytes) {
        const fs::path path = PathFromUtf8(root) / PathFromUtf8(relative);
        fs::create_directories(path.parent_path());
        vantrel::testing::WriteWholeFile(path, bytes);
    };
    write("lib/Foo/Bar.pm", "package Foo::Bar;\n1;\n");
    write("bin/tool", "#!/usr/bin/env perl\nprint 1;\n");
    write("bin/setup", "#!/bin/sh\n");
    write("t/\xc3\xbc\xc3\xa9.t", "");
    write("README", "Read me.\n");
    write(".git/hooks/hook.pl", "");
    write("blib/lib/Foo/Bar.pm", "");
    write("local/lib/perl5/Dep.pm", "");
    // A folder without files leaves no trace in the result, neither as a file nor as unreadable.
    fs::create_directories(PathFromUtf8(root) / "empty");

    const FolderFiles found = ListFolderFiles(platform::ProjectFileSystem(), root, style);
    // Found paths carry the system's own separator, so the expected ones are put together with it:
    // lib/Foo/Bar.pm on POSIX, the same with backslashes on Windows.
    const std::string s(1, style.separator);
    EXPECT_EQ(found.files,
              (std::vector<std::string>{"bin" + s + "tool", "lib" + s + "Foo" + s + "Bar.pm",
                                        "t" + s + "\xc3\xbc\xc3\xa9.t"}));
    EXPECT_TRUE(found.unreadableFolders.empty());
    EXPECT_FALSE(found.rootUnreadable);

    // A root that does not exist is told by its own flag, so that it cannot be taken for a folder
    // without Perl files.
    EXPECT_TRUE(ListFolderFiles(platform::ProjectFileSystem(), JoinPath(root, "none", style), style)
                    .rootUnreadable);
}

} // namespace
} // namespace vantrel::core

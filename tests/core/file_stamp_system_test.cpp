// What the system reports about a file, as the watches compare it: real files in a scratch
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/file_stamp.hpp"
#include "platform/files.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

using core::FileStamp;
using testing::PathFromUtf8;
using testing::WriteWholeFile;

TEST(FileStampOf, TellsWhetherAFileIsThereAndWhenItChanged) {
    testing::ScratchFolder scratch("vantrel-file-stamp");
    const std::string file = scratch.File("\xE6\x97\xA5\xE6\x9C\xAC.pl"); // 日本.pl
    WriteWholeFile(PathFromUtf8(file), "print 1;\n");
    const FileStamp first = FileStampOf(file);
    ASSERT_TRUE(first.exists);
    EXPECT_EQ(first.size, 9u);

    struct Case {
        const char* what;
        std::function<void()> change; // made to the file after the last case's stamp
        bool same;                    // the stamp equals the last one
        bool exists;
    };
    const Case cases[] = {
        {"nothing done", [] {}, true, true},
        {"read whole", [&] { testing::ReadWholeFile(PathFromUtf8(file)); }, true, true},
        {"written longer", [&] { WriteWholeFile(PathFromUtf8(file), "print 22;\n"); }, false, true},
        {"replaced by a copy renamed over it, same size",
         [&] {
             WriteWholeFile(PathFromUtf8(file + "~"), "print 33;\n");
             std::filesystem::rename(PathFromUtf8(file + "~"), PathFromUtf8(file));
         },
         false, true},
        {"deleted", [&] { std::filesystem::remove(PathFromUtf8(file)); }, false, false},
    };
    FileStamp last = first;
    for (const Case& c : cases) {
        const FileStamp before = last;
        c.change();
        last = FileStampOf(file);
        EXPECT_EQ(last == before, c.same) << c.what;
        EXPECT_EQ(last.exists, c.exists) << c.what;
    }
    EXPECT_EQ(last, FileStamp{}) << "a missing file's stamp carries nothing";
}

TEST(FileStampOf, AnswersForWhatIsNoPlainFile) {
    testing::ScratchFolder scratch("vantrel-file-stamp");
    const std::string file = scratch.File("a.pl");
    WriteWholeFile(PathFromUtf8(file), "1;\n");
    EXPECT_EQ(FileStampOf(scratch.File("missing/a.pl")), FileStamp{});
    EXPECT_EQ(FileStampOf(""), FileStamp{});
    EXPECT_TRUE(FileStampOf(scratch.PathText()).exists) << "a folder";
#ifndef _WIN32
    // A link counts as the file it leads to; one that leads nowhere, as missing.
    std::filesystem::create_symlink("a.pl", PathFromUtf8(scratch.File("link.pl")));
    std::filesystem::create_symlink("none.pl", PathFromUtf8(scratch.File("dangling.pl")));
    EXPECT_EQ(FileStampOf(scratch.File("link.pl")), FileStampOf(file));
    EXPECT_EQ(FileStampOf(scratch.File("dangling.pl")), FileStamp{});
#endif
}

} // namespace
} // namespace vantrel::platform

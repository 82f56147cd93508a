// The stamp of a file on Windows, with real files: what tells a save from no change.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/file_stamp.hpp"
#include "platform/files.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

using core::FileStamp;

// The temporary this returns lives until the end of the full call it stands in, so c_str() on it
// is good for one system call and must not be kept.
std::wstring Wide(const std::string& path) {
    return win32::WideFromUtf8(path);
}

TEST(FileStampOfTest, MissingPathsGiveAStampThatDoesNotExist) {
    const testing::ScratchFolder folder("vantrel-stamp");
    // An empty path, a missing file, a missing folder and a missing volume must all give the
    // default stamp, so that "not there" has a single value to compare with.
    for (const std::string& path :
         {std::string(), folder.File("none.pl"), folder.File("no folder\\none.pl"),
          std::string("\\\\?\\Z:\\no such volume\\x.pl")}) {
        EXPECT_EQ(FileStampOf(path), FileStamp{}) << path;
    }
}

// Each step does something to the file (or nothing) and says whether its stamp must be what
// it was after the step before.
TEST(FileStampOfTest, TellsEachChangeOfTheFileAndNothingElse) {
    const testing::ScratchFolder folder("vantrel-stamp");
    const std::string file = folder.File("スクリプト.pl");
    const auto write = [&](const std::string& bytes) {
        testing::WriteWholeFile(testing::PathFromUtf8(file), bytes);
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        // Compared with the stamp after the step before, while size is the absolute byte count
        // after this step.
        bool same;
        std::uint64_t size;
    };
    // The steps build on one another, so their order matters: the first three keep the 9 bytes of
    // "print 1;\n", and "print 12;\n" makes them 10 for all the rest.
    const Step steps[] = {
        {"nothing", [] {}, true, 9},
        {"read whole", [&] { testing::ReadWholeFile(testing::PathFromUtf8(file)); }, true, 9},
        {"another file written beside it",
         [&] { testing::WriteWholeFile(folder.Path() / "x", "y"); }, true, 9},
        {"written longer", [&] { write("print 12;\n"); }, false, 10},
        {"held open for writing, sharing nothing",
         [&] {
             // Share mode 0 refuses any other open for reading or writing data, so the stamp has
             // to be had without one. Nothing is written, and the handle closes before the loop
             // takes its own stamp.
             const win32::UniqueHandle held(::CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0,
                                                          nullptr, OPEN_EXISTING, 0, nullptr));
             ASSERT_TRUE(held);
             EXPECT_TRUE(FileStampOf(file).exists) << "while held";
         },
         true, 10},
        {"its modification time alone set back",
         [&] {
             const win32::UniqueHandle handle(::CreateFileW(Wide(file).c_str(),
                                                            FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                                            nullptr, OPEN_EXISTING, 0, nullptr));
             // A failed ASSERT leaves only this lambda; the loop still goes on to its checks.
             ASSERT_TRUE(handle);
             // The low half comes first. The size stays 10, so the time alone must tell this step.
             const FILETIME past{0x12345678, 0x01D00000};
             ASSERT_TRUE(::SetFileTime(handle.Get(), nullptr, nullptr, &past));
         },
         false, 10},
        {"replaced by another file of the same size renamed over it",
         [&] {
             const std::string other = folder.File("other.tmp");
             testing::WriteWholeFile(testing::PathFromUtf8(other), "print 34;\n");
             const win32::UniqueHandle handle(::CreateFileW(Wide(other).c_str(),
                                                            FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                                            nullptr, OPEN_EXISTING, 0, nullptr));
             // The same time as in the step before, and again 10 bytes: neither size nor
             // modification time differs from the replaced file, so the stamp must tell them apart
             // by something else.
             const FILETIME past{0x12345678, 0x01D00000};
             ASSERT_TRUE(::SetFileTime(handle.Get(), nullptr, nullptr, &past));
             ASSERT_TRUE(
                 ::MoveFileExW(Wide(other).c_str(), Wide(file).c_str(), MOVEFILE_REPLACE_EXISTING));
         },
         false, 10},
    };
    write("print 1;\n");
    FileStamp last = FileStampOf(file);
    ASSERT_TRUE(last.exists);
    for (const Step& step : steps) {
        step.act();
        const FileStamp now = FileStampOf(file);
        EXPECT_TRUE(now.exists) << step.name;
        EXPECT_EQ(now.size, step.size) << step.name;
        EXPECT_EQ(now == last, step.same) << step.name;
        // A time that went backwards counts as Saved too: what matters is a difference, not a
        // newer time.
        EXPECT_EQ(core::CompareFileStamps(last, now),
                  step.same ? core::FileChange::None : core::FileChange::Saved)
            << step.name;
        last = now;
    }
    ASSERT_TRUE(::DeleteFileW(Wide(file).c_str()));
    EXPECT_EQ(FileStampOf(file), FileStamp{}) << "deleted";
}

TEST(FileStampOfTest, AFolderIsThere) {
    const testing::ScratchFolder folder("vantrel-stamp");
    const FileStamp stamp = FileStampOf(folder.PathText());
    EXPECT_TRUE(stamp.exists);
    // A trailing backslash names the same folder and must not change its stamp.
    EXPECT_EQ(stamp, FileStampOf(folder.PathText() + "\\"));
}

} // namespace
} // namespace vantrel::platform

#include "core/file_stamp.hpp"

#include <gtest/gtest.h>

namespace vantrel::core {
namespace {

TEST(CompareFileStamps, ReportsASaveOnAnyDifferenceAndGoneWhenMissing) {
    const FileStamp before{true, 120, 1'700'000'000'123'456'789, 2049, 5512};
    auto with = [&](auto change) {
        FileStamp stamp = before;
        change(stamp);
        return stamp;
    };
    struct Case {
        const char* name;
        FileStamp now;
        FileChange expected;
    };
    const Case cases[] = {
        {"unchanged: a notice about another file of the folder", before, FileChange::None},
        {"written in place, same size, 1 ns later", with([](FileStamp& s) { s.modified += 1; }),
         FileChange::Saved},
        {"written in place within the same tick, another size",
         with([](FileStamp& s) { s.size = 119; }), FileChange::Saved},
        {"modification time set back", with([](FileStamp& s) { s.modified -= 60; }),
         FileChange::Saved},
        // A copy renamed over the file may carry the same size and time (cp -p, or a save
        // within the clock's tick): only its identity tells it apart.
        {"renamed over, same size and time", with([](FileStamp& s) { s.identity = 5513; }),
         FileChange::Saved},
        {"same file index on another volume", with([](FileStamp& s) { s.volume = 2050; }),
         FileChange::Saved},
        {"truncated to nothing", with([](FileStamp& s) { s.size = 0; }), FileChange::Saved},
        {"deleted", FileStamp{}, FileChange::Gone},
        // A missing file's other fields carry nothing.
        {"missing, other fields left as they were", with([](FileStamp& s) { s.exists = false; }),
         FileChange::Gone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareFileStamps(before, c.now), c.expected) << c.name;
    }
}

} // namespace
} // namespace vantrel::core

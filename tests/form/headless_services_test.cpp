// The in-memory file watch and program start the window's tests drive: announcements reach
// the watch through the message loop, and only the watch that is still watching.
#include "platform/file_watch.hpp"
#include "platform/headless/headless.hpp"
#include "platform/program_start.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

using headless::RunQueued;

class HeadlessFileWatchTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }

    // Declared before watch_, whose callbacks write to it, so it is constructed first and
    // destroyed last.
    std::vector<std::string> calls_;
    // The callbacks ask for the path when they run, so the recorded text also shows what the watch
    // holds at that moment.
    FileWatch watch_{[this] { calls_.push_back("saved " + watch_.Path()); },
                     [this] { calls_.push_back("gone " + watch_.Path()); }};
};

TEST_F(HeadlessFileWatchTest, AnnouncementsRunFromTheMessageLoop) {
    ASSERT_TRUE(watch_.Watch("/s/a.pl"));
    EXPECT_EQ(headless::GetState().watchedPath, "/s/a.pl");
    headless::AnnounceSave();
    headless::AnnounceSave();
    EXPECT_TRUE(calls_.empty()) << "not before the loop runs";
    RunQueued();
    headless::AnnounceGone();
    RunQueued();
    // Two saves give two calls; they are not merged into one. The last entry ends after "gone "
    // because the watch has already let go of its path when that callback runs.
    EXPECT_EQ(calls_, (std::vector<std::string>{"saved /s/a.pl", "saved /s/a.pl", "gone "}));
    EXPECT_EQ(headless::GetState().watchedPath, "");
    headless::AnnounceSave(); // nothing is watched any more
    EXPECT_TRUE(headless::GetState().queued.empty());
}

TEST_F(HeadlessFileWatchTest, NothingReachesAWatchStoppedOrMovedMeanwhile) {
    ASSERT_TRUE(watch_.Watch("/s/a.pl"));
    headless::AnnounceSave();
    watch_.Stop();
    headless::AnnounceSave();
    // Empties the queue while the watch is stopped. Otherwise the save announced before Stop would
    // still be waiting when the same path is watched again below.
    RunQueued();
    ASSERT_TRUE(watch_.Watch("/s/a.pl"));
    headless::AnnounceGone();
    // The disappearance of a.pl is still queued when the watch moves to b.pl, and must not be
    // taken for news of b.pl.
    ASSERT_TRUE(watch_.Watch("/s/b.pl"));
    RunQueued();
    EXPECT_TRUE(calls_.empty());

    {
        // The announcement is queued while this watch lives and run after its scope has ended, so
        // a call would reach a destroyed object.
        FileWatch other([] { FAIL() << "a destroyed watch was called"; }, [] {});
        ASSERT_TRUE(other.Watch("/s/c.pl"));
        headless::AnnounceSave();
    }
    RunQueued();
    EXPECT_EQ(headless::GetState().watchedPath, "");

    headless::GetState().refuseWatch = true;
    EXPECT_FALSE(watch_.Watch("/s/a.pl"));
    // A refused Watch leaves no path behind, neither the refused one nor an earlier one.
    EXPECT_EQ(watch_.Path(), "");
}

// No value means the program started, and a string is the reason it did not. The arguments are
// recorded in both cases, and one with a blank in it stays a single argument.
TEST(HeadlessProgramStart, RecordsTheArgumentsAndAnswersAsTold) {
    headless::Reset();
    EXPECT_EQ(StartProgram({"code", "-g", "/s/a b.pl:3"}), std::nullopt);
    headless::GetState().startFailure = "No such file or directory";
    EXPECT_EQ(StartProgram({"gedit"}), "No such file or directory");
    EXPECT_EQ(headless::GetState().startedPrograms,
              (std::vector<std::vector<std::string>>{{"code", "-g", "/s/a b.pl:3"}, {"gedit"}}));
}

} // namespace
} // namespace vantrel::platform

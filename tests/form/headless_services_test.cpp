// The in-memory file and folder watches, folder dialog, shortcuts and program start the window's
// tests drive: announcements reach a watch through the message loop, and only the watch that
// is still watching; dialogs answer from the test's script.
#include "platform/file_watch.hpp"
#include "platform/folder_watch.hpp"
#include "platform/forms.hpp"
#include "platform/headless/headless.hpp"
#include "platform/program_start.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

using headless::RunQueued;

// Member order matters in this fixture: calls_ is declared before watch_, so it is destroyed after
// it and outlives the callbacks that write to it. The watch is constructed before SetUp runs, so
// the reset must leave an idle watch usable.
class HeadlessFileWatchTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }

    std::vector<std::string> calls_;
    // Both callbacks read the path when they run, not when the announcement was made, so each
    // record shows what the watch holds at that moment.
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
    // Two saves give two calls, as they are not merged into one. The last entry has no path
    // because the watch has already let go of it when its second callback runs.
    EXPECT_EQ(calls_, (std::vector<std::string>{"saved /s/a.pl", "saved /s/a.pl", "gone "}));
    EXPECT_EQ(headless::GetState().watchedPath, "");
    headless::AnnounceSave(); // nothing is watched any more
    EXPECT_TRUE(headless::GetState().queued.empty());
}

// An announcement already queued must be dropped if its watch is stopped, moved to another path or
// destroyed before the loop runs.
TEST_F(HeadlessFileWatchTest, NothingReachesAWatchStoppedOrMovedMeanwhile) {
    ASSERT_TRUE(watch_.Watch("/s/a.pl"));
    headless::AnnounceSave();
    // The save before this call is already queued and must be discarded; the one after it finds
    // nothing watched.
    watch_.Stop();
    headless::AnnounceSave();
    RunQueued();
    ASSERT_TRUE(watch_.Watch("/s/a.pl"));
    headless::AnnounceGone();
    // Moving to b.pl must cancel the queued news of a.pl, or "gone" would be recorded against the
    // wrong file.
    ASSERT_TRUE(watch_.Watch("/s/b.pl"));
    RunQueued();
    EXPECT_TRUE(calls_.empty());

    {
        // The block destroys this watch while its save is still queued, so the loop that runs
        // afterwards must not call into it.
        FileWatch other([] { FAIL() << "a destroyed watch was called"; }, [] {});
        ASSERT_TRUE(other.Watch("/s/c.pl"));
        headless::AnnounceSave();
    }
    RunQueued();
    EXPECT_EQ(headless::GetState().watchedPath, "");

    // A refused Watch returns false and leaves the path empty, although this object was last given
    // /s/b.pl.
    headless::GetState().refuseWatch = true;
    EXPECT_FALSE(watch_.Watch("/s/a.pl"));
    EXPECT_EQ(watch_.Path(), "");
}

class HeadlessFolderWatchTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }

    std::vector<std::string> calls_;
    FolderWatch watch_{[this] { calls_.push_back("changed " + watch_.Root()); }};
};

TEST_F(HeadlessFolderWatchTest, RecordsTheTreeAndCallsFromTheMessageLoop) {
    ASSERT_TRUE(watch_.Watch("/s", {"/s", "/s/lib"}, {"/s/a.pl", "/s/lib/A.pm"}));
    // Held by reference, so the later expectations see the state as each call changes it.
    const headless::State& state = headless::GetState();
    EXPECT_EQ(state.watchedRoot, "/s");
    EXPECT_EQ(state.watchedFolders, (std::vector<std::string>{"/s", "/s/lib"}));
    EXPECT_EQ(state.watchedFiles, (std::vector<std::string>{"/s/a.pl", "/s/lib/A.pm"}));
    headless::AnnounceFolderChange();
    EXPECT_TRUE(calls_.empty()) << "not before the loop runs";
    // The same tree watched again, as the window does after listing it anew, keeps the change.
    ASSERT_TRUE(watch_.Watch("/s", {"/s"}, {"/s/a.pl"}));
    RunQueued();
    EXPECT_EQ(calls_, std::vector<std::string>{"changed /s"});
    EXPECT_EQ(state.watchedFiles, std::vector<std::string>{"/s/a.pl"});

    watch_.Stop();
    EXPECT_EQ(state.watchedRoot, "");
    EXPECT_TRUE(state.watchedFiles.empty());
    headless::AnnounceFolderChange(); // nothing is watched any more
    EXPECT_TRUE(state.queued.empty());
}

// Unlike watching the same root again directly, which keeps a pending change, a Stop in between
// discards it.
TEST_F(HeadlessFolderWatchTest, NothingReachesAWatchStoppedMovedOrDestroyedMeanwhile) {
    ASSERT_TRUE(watch_.Watch("/s", {"/s"}, {}));
    headless::AnnounceFolderChange();
    watch_.Stop();
    // The root is the same as before the Stop, so comparing roots alone would wrongly let the
    // first change through.
    ASSERT_TRUE(watch_.Watch("/s", {"/s"}, {}));
    headless::AnnounceFolderChange();
    // A different root drops the second change, which was announced for /s.
    ASSERT_TRUE(watch_.Watch("/t", {"/t"}, {}));
    RunQueued();
    EXPECT_TRUE(calls_.empty());
    {
        FolderWatch other([] { FAIL() << "a destroyed watch was called"; });
        ASSERT_TRUE(other.Watch("/u", {"/u"}, {}));
        headless::AnnounceFolderChange();
    }
    RunQueued();
    EXPECT_EQ(headless::GetState().watchedRoot, "");

    headless::GetState().refuseFolderWatch = true;
    EXPECT_FALSE(watch_.Watch("/s", {"/s"}, {}));
    EXPECT_EQ(watch_.Root(), "");
}

// Each showing takes the next answer: a folder is confirmed, nothing cancels, and so does a
// script that has run out; the record holds the folder it started in.
TEST(HeadlessFolderDialog, AnswersFromTheScript) {
    headless::Reset();
    headless::State& state = headless::GetState();
    // Two answers serve three showings, so the third finds the list empty and counts as cancelled.
    state.folderDialogAnswers = {"/s/project", std::nullopt};
    TFolderDialog dialog;
    dialog.FolderName = "/s/last";
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(dialog.FolderName, "/s/project");
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_FALSE(dialog.Execute(nullptr));
    // Cancelling leaves FolderName as the last confirmed answer set it.
    EXPECT_EQ(dialog.FolderName, "/s/project");
    ASSERT_EQ(state.shown.size(), 3u);
    EXPECT_EQ(state.shown[0].kind, headless::Shown::FolderDialog);
    EXPECT_EQ(state.shown[0].fileName, "/s/last");
    // FolderName is both the starting folder and the result, so the second showing starts from the
    // first one's answer.
    EXPECT_EQ(state.shown[1].fileName, "/s/project");
    EXPECT_FALSE(Application->BoxShown());
}

// A function key, with Shift or not, reaches its handler as a letter chord does.
TEST(HeadlessShortCuts, FunctionKeysReachTheirHandlers) {
    headless::Reset();
    TForm form("Form");
    std::vector<std::string> ran;
    form.AddShortCut(FunctionKey(8), [&](TObject*) { ran.push_back("F8"); });
    form.AddShortCut(FunctionKey(8, true), [&](TObject*) { ran.push_back("Shift+F8"); });
    // Registered in lower case and pressed below as 'N': the case of the letter makes no
    // difference.
    form.AddShortCut({'n', true, false}, [&](TObject*) { ran.push_back("Ctrl+N"); });
    EXPECT_TRUE(headless::PressShortCut(form, FunctionKey(8, true)));
    EXPECT_TRUE(headless::PressShortCut(form, FunctionKey(8)));
    EXPECT_TRUE(headless::PressShortCut(form, {'N', true, false}));
    EXPECT_FALSE(headless::PressShortCut(form, FunctionKey(9)));
    // Modifiers have to match exactly: handlers for F8 and Shift+F8 do not answer to F8 with Ctrl.
    EXPECT_FALSE(headless::PressShortCut(form, {0, true, false, 8})); // Ctrl+F8
    EXPECT_EQ(ran, (std::vector<std::string>{"Shift+F8", "F8", "Ctrl+N"}));
}

TEST(HeadlessProgramStart, RecordsTheArgumentsAndAnswersAsTold) {
    headless::Reset();
    // An empty result means the program started; otherwise the result is the failure text.
    EXPECT_EQ(StartProgram({"code", "-g", "/s/a b.pl:3"}), std::nullopt);
    headless::GetState().startFailure = "No such file or directory";
    EXPECT_EQ(StartProgram({"gedit"}), "No such file or directory");
    // The refused start is recorded too, and the path with a space stays one argument.
    EXPECT_EQ(headless::GetState().startedPrograms,
              (std::vector<std::vector<std::string>>{{"code", "-g", "/s/a b.pl:3"}, {"gedit"}}));
}

} // namespace
} // namespace vantrel::platform

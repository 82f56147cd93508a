// Start-up: the arguments become the script path, a first argument starts a check before
// the window is shown, and an error of that check ends the program.
#include <gtest/gtest.h>

#include "Unit1.hpp"
#include "Vantrel.hpp"
#include "core/texts.hpp"
#include "fake_process.hpp"
#include "platform/headless/headless.hpp"
#include "scratch_home.hpp"

namespace vantrel::testing {
namespace {

// Runs the whole program through RunVantrel on the in-memory toolkit with a fake child process. A
// message loop hook stands in for the user: it copies the window's texts into seen and clicks
// Button3, which closes the window and lets RunVantrel return. The fake child has to be set up
// before the call, since a check of a script named in the arguments runs inside it. The tests that
// need to act during a check or raise an error in an event install hooks of their own.
struct SeenAtShow {
    std::string path;
    std::string result;
    std::string option;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the hook is installed, or it would wipe it out. Forms of an earlier
        // run are destroyed so that RunVantrel starts without one.
        headless::Reset();
        Fake() = FakeChild{};
        Application->DestroyForms();
        headless::GetState().messageLoop = [this](TForm&) {
            seen = SeenAtShow{Form1->Edit2->Text(), Form1->Memo3->Text(), Form1->ComboBox1->Text()};
            Form1->Button3->Click();
        };
    }
    // Empty until the hook has run, so a value also shows that the message loop was reached.
    std::optional<SeenAtShow> seen;
    ScratchHome home{"vantrel-startup-test"};
};

TEST_F(StartupTest, ArgumentsAreJoinedIntoThePathAndCheckedBeforeTheWindowShows) {
    struct Case {
        std::vector<std::string> arguments;
        std::string path;
        bool checked;
    };
    // Arguments are joined with nothing between them, so "/home/u/my" and "script.pl" give
    // "/home/u/myscript.pl". An empty argument ends the joining: "a.pl", "", "b.pl" gives "a.pl",
    // and an empty first one leaves no path and starts no check.
    const Case cases[] = {
        {{"vantrel"}, "", false},
        {{"vantrel", "/home/u/my script.pl"}, "/home/u/my script.pl", true},
        {{"vantrel", "/home/u/my", "script.pl"}, "/home/u/myscript.pl", true},
        {{"vantrel", "a.pl", "b.pl"}, "a.plb.pl", true},
        {{"vantrel", ""}, "", false},
        {{"vantrel", "a.pl", "", "b.pl"}, "a.pl", true},
    };
    for (const auto& c : cases) {
        // Each case needs fresh counters, because it expects one run of the loop and at most one
        // command line.
        SetUp();
        Fake().standardError = "verdict\n";
        EXPECT_EQ(RunVantrel(c.arguments), 0);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->path, c.path);
        EXPECT_EQ(seen->option, "-wc");
        EXPECT_EQ(seen->result, c.checked ? "verdict\n" : "");
        EXPECT_EQ(Fake().commandLines.size(), c.checked ? 1u : 0u) << c.path;
        EXPECT_EQ(headless::GetState().runCount, 1);
    }
}

// The check of a script named on the command line runs in the shown window, so its boxes
// come up over it.
TEST_F(StartupTest, LaunchFailureOfTheFirstCheckAsksInTheShownWindow) {
    Fake().launched = false;
    EXPECT_EQ(RunVantrel({"vantrel", "x.pl"}), 0);
    const auto& shown = headless::GetState().shown;
    // The order matters: the failure is told first, then the download question is asked.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, texts::kLaunchFailedMessage);
    EXPECT_TRUE(shown[0].windowVisible);
    EXPECT_EQ(shown[1].text, texts::kDownloadQuestion);
    EXPECT_TRUE(shown[1].windowVisible);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->path, "x.pl");
    EXPECT_EQ(seen->result, "");
}

TEST_F(StartupTest, OtherErrorOfTheFirstCheckShowsTheApplicationBoxAndGoesOn) {
    Fake().outOfMemoryMessage = "no room";
    EXPECT_EQ(RunVantrel({"vantrel", "x.pl"}), 0);
    EXPECT_EQ(headless::GetState().runCount, 1);
    ASSERT_TRUE(seen.has_value());
    const auto& shown = headless::GetState().shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Vantrel");
    // The box adds the full stop to the exception's text.
    EXPECT_EQ(shown[0].text, "no room.");
    EXPECT_TRUE(shown[0].windowVisible);
}

// A script that never ends keeps no window from showing: the check runs in it, and a close
// stops the check and ends the program.
TEST_F(StartupTest, WindowShowsWhileTheFirstCheckRunsAndACloseEndsBoth) {
    // So many rounds that the check cannot end by itself before the hook below closes the window.
    Fake().waitRounds = 1000000;
    bool shownWhileChecking = false;
    headless::GetState().pendingEvents = [&] {
        shownWhileChecking = headless::GetState().mainFormShown && Form1->Checking();
        Form1->Button3->Click();
    };
    EXPECT_EQ(RunVantrel({"vantrel", "hangs.pl"}), 0);
    EXPECT_TRUE(shownWhileChecking);
    EXPECT_TRUE(headless::GetState().quitRequested);
    // Closing during a check stores the settings just as an ordinary close does.
    EXPECT_NE(ReadWholeFile(home.SettingsFile()).find("shortcut=0"), std::string::npos);
}

TEST_F(StartupTest, SameErrorInAWindowEventShowsTheApplicationBoxAndGoesOn) {
    // Replaces the fixture's hook, so seen stays empty here. The error is armed inside the loop,
    // after a start without a script, so that it can only come from the click.
    headless::GetState().messageLoop = [](TForm&) {
        Fake().outOfMemoryMessage = "no room";
        Form1->Edit2->SetText("x.pl");
        // Dispatch turns the handler's exception into the box, which is why the next line is still
        // reached and closes the window.
        Application->Dispatch([] { Form1->Button1->Click(); });
        Form1->Button3->Click();
    };
    EXPECT_EQ(RunVantrel({"vantrel"}), 0);
    const auto& shown = headless::GetState().shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Vantrel");
    EXPECT_EQ(shown[0].text, "no room.");
    EXPECT_TRUE(headless::GetState().quitRequested);
}

} // namespace
} // namespace vantrel::testing

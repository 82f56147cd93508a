// The Check button: command line, panes, the wait-failure notice, the launch failure offer
// and a pane that refuses its text.
#include "build_config.hpp"
#include "form_fixture.hpp"

#include <algorithm>
#include <filesystem>

namespace vantrel::testing {
namespace {

using headless::Shown;

TEST_F(FormTest, EmptyPathRunsAndChangesNothing) {
    form->Memo3->SetText("earlier");
    form->Memo2->SetText("hidden");
    form->Edit2->SetText("");
    ClickCheck();
    EXPECT_TRUE(Fake().commandLines.empty());
    EXPECT_EQ(form->Memo3->Text(), "earlier");
    EXPECT_EQ(form->Memo2->Text(), "hidden");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FormTest, BlankPathIsNotEmptyAndIsChecked) {
    form->Edit2->SetText(" ");
    ClickCheck();
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    // A relative path is taken from this program's folder, as the check runs in the script's.
    EXPECT_EQ(Fake().commandLines[0].arguments,
              (std::vector<std::string>{"perl", "-wc", "--",
                                        std::filesystem::current_path().string() + "/ "}));
}

TEST_F(FormTest, CommandLineTakesOptionAndPathUnchanged) {
    struct Case {
        std::string option, path, text;
        std::vector<std::string> arguments;
    };
    // The text is the arguments as a Windows program's runtime splits them back. The folders
    // do not exist, so no "lib" beside the scripts adds an include folder.
    const Case cases[] = {
        {"-wc", "/tmp/a b.pl", "perl -wc -- \"/tmp/a b.pl\"", {"perl", "-wc", "--", "/tmp/a b.pl"}},
        {"-c",
         "/vantrel-none/x.pl",
         "perl -c -- /vantrel-none/x.pl",
         {"perl", "-c", "--", "/vantrel-none/x.pl"}},
        {"",
         "/vantrel-none/x.pl",
         "perl -- /vantrel-none/x.pl",
         {"perl", "--", "/vantrel-none/x.pl"}},
        {"-w -c",
         "/vantrel-none/日本語/スクリプト.pl",
         "perl -w -c -- /vantrel-none/日本語/スクリプト.pl",
         {"perl", "-w", "-c", "--", "/vantrel-none/日本語/スクリプト.pl"}},
        {"-wc",
         "/vantrel-none/say\"hi\".pl",
         "perl -wc -- \"/vantrel-none/say\\\"hi\\\".pl\"",
         {"perl", "-wc", "--", "/vantrel-none/say\"hi\".pl"}},
    };
    for (const auto& c : cases) {
        Fake().commandLines.clear();
        form->ComboBox1->SetText(c.option);
        form->Edit2->SetText(c.path);
        ClickCheck();
        ASSERT_EQ(Fake().commandLines.size(), 1u) << c.text;
        EXPECT_EQ(Fake().commandLines[0].text, c.text);
        EXPECT_EQ(Fake().commandLines[0].arguments, c.arguments) << c.text;
    }
}

TEST_F(FormTest, ErrorStreamGoesToResultPaneAndOutputToHiddenPane) {
    Fake().standardError = "line 1\r\nline 2\rline 3\nx.pl syntax OK\n";
    Fake().standardOutput = "out\n";
    Fake().exitCode = 255; // the exit code changes nothing in the window
    form->Edit2->SetText("x.pl");
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(), "line 1\nline 2\nline 3\nx.pl syntax OK\n");
    EXPECT_EQ(form->Memo2->Text(), "out\n");
    EXPECT_FALSE(form->CaptureFailed());
    EXPECT_TRUE(Shown().empty());

    // A silent interpreter empties the panes of the earlier result.
    Fake().standardError.clear();
    Fake().standardOutput.clear();
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(), "");
    EXPECT_EQ(form->Memo2->Text(), "");
}

// The pane takes in the messages while the child still writes them, but shows them only
// once the check has ended, and exactly as if it had taken them all at the end: whatever
// byte a wait falls after (inside a CR LF, a zero byte, a character, a long line).
TEST_F(FormTest, MessagesTakenInWhileTheChildWritesShowAsTheWholeText) {
    const std::string written = std::string("a\r\nb\rc\n\0z\n\xe6\x97\xa5\xff\n", 15) +
                                std::string(70000, 'x') + "\nx.pl syntax OK\n";
    Fake().standardError = written;
    Fake().errorByteByByte = true;
    form->Memo3->SetText("earlier");
    form->Edit2->SetText("x.pl");
    std::string shownBefore;
    headless::GetState().pendingEvents = [&] { EXPECT_EQ(form->Memo3->Text(), shownBefore); };
    // Every line break one "\n", the zero byte its sign, every other byte as it came.
    const std::string shown = std::string("a\nb\nc\n\xE2\x90\x80z\n\xe6\x97\xa5\xff\n") +
                              std::string(70000, 'x') + "\nx.pl syntax OK\n";
    // The short lines a byte a wait and the long one with the rest at the end; then every
    // byte written before a wait.
    for (const int waits : {40, static_cast<int>(written.size())}) {
        SCOPED_TRACE(waits);
        Fake().waitRounds = waits;
        shownBefore = form->Memo3->Text();
        ClickCheck();
        // Where the two first differ, with what surrounds it there.
        const std::string text = form->Memo3->Text();
        const auto [differs, _] =
            std::mismatch(text.begin(), text.end(), shown.begin(), shown.end());
        const auto at = static_cast<std::size_t>(differs - text.begin());
        const std::size_t from = at < 20 ? 0 : at - 20;
        EXPECT_EQ(text.substr(from, 40), shown.substr(from, 40)) << "at byte " << at;
        EXPECT_EQ(text.size(), shown.size());
    }

    // A check ended by Stop shows what was written, then the notice.
    Fake().waitRounds = 1000;
    Fake().standardError = "first\nsecond\nthird";
    int rounds = 0;
    headless::GetState().pendingEvents = [&] {
        if (++rounds == 12)
            form->CancelButton()->Click();
    };
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(),
              "first\nsecond\nthird\n" + std::string(texts::kCheckStoppedNotice));
}

TEST_F(FormTest, ZeroByteShowsAsASignAndHidesNothingAfterIt) {
    Fake().standardError = std::string("before\0after\nx.pl had compilation errors.\n", 42);
    form->Edit2->SetText("x.pl");
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(), "before\u2400after\nx.pl had compilation errors.\n");
}

TEST_F(FormTest, WaitFailureNoticeIsOnItsOwnLastLine) {
    const std::string notice = texts::kCaptureFailedNotice;
    const std::pair<std::string, std::string> cases[] = {
        {"partial", "partial\n" + notice},
        {"whole line\n", "whole line\n" + notice + "\n"},
        {"", notice + "\n"},
    };
    for (const auto& [collected, expected] : cases) {
        Fake().standardError = collected;
        Fake().waitFailed = true;
        form->Edit2->SetText("x.pl");
        ClickCheck();
        EXPECT_TRUE(form->CaptureFailed());
        EXPECT_EQ(form->Memo3->Text(), expected);
    }

    // The next check starts afresh: no notice unless its own wait fails.
    Fake().waitFailed = false;
    Fake().standardError = "ok\n";
    ClickCheck();
    EXPECT_FALSE(form->CaptureFailed());
    EXPECT_EQ(form->Memo3->Text(), "ok\n");
}

TEST_F(FormTest, LaunchFailureShowsBoxAsksAndOpensDownloadPageOnYes) {
    for (const int answer : {mrYes, mrNo}) {
        headless::Reset();
        form->Memo3->SetText("previous result");
        form->Memo2->SetText("previous output");
        Fake().launched = false;
        headless::GetState().dialogAnswers = {answer};
        form->Edit2->SetText("x.pl");
        ClickCheck();

        ASSERT_EQ(Shown().size(), 2u);
        EXPECT_EQ(Shown()[0].kind, Shown::MessageBox);
        EXPECT_EQ(Shown()[0].text, texts::kLaunchFailedMessage);
        EXPECT_EQ(Shown()[0].caption, texts::kLaunchFailedCaption);
        EXPECT_EQ(Shown()[0].flags, MB_ICONERROR);
        EXPECT_EQ(Shown()[1].kind, Shown::MessageDialog);
        EXPECT_EQ(Shown()[1].text, texts::kDownloadQuestion);
        EXPECT_EQ(Shown()[1].dialogType, mtConfirmation);
        EXPECT_EQ(Shown()[1].flags, unsigned{mbYes | mbNo});

        const auto& opened = headless::GetState().openedDocuments;
        if (answer == mrYes) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], TForm1::DownloadPageAddress());
            EXPECT_NE(opened[0].find("/Products/Download/Download.plex?id=ActivePerl"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(form->Memo3->Text(), "previous result");
        EXPECT_EQ(form->Memo2->Text(), "previous output");
        EXPECT_FALSE(form->CaptureFailed());
    }
}

TEST_F(FormTest, ErrorsBeyondTheResultPaneShowTheApplicationBoxAndKeepThePanes) {
    form->Memo2->SetText("old output");
    form->Memo3->SetText("old result");
    // Four bytes of messages, and the room the two notices take on lines of their own: 72 and
    // 36 bytes of UTF-8, a line break before and after each.
    form->Memo3->Capacity = 4 + 74 + 38;
    Fake().standardOutput = "out";
    Fake().standardError = "more than four bytes";
    Fake().waitFailed = true;
    form->Edit2->SetText("x.pl");
    ClickCheck();

    // The runner is told the limit, so that it can end a flooding child at once.
    EXPECT_EQ(Fake().lastControl.errorLimit, 4u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, "Vantrel");
    EXPECT_EQ(Shown()[0].text, std::string(texts::kPaneTooLarge) + ".");
    EXPECT_EQ(Shown()[0].flags, MB_ICONERROR | MB_OK);
    EXPECT_EQ(form->Memo2->Text(), "old output");
    EXPECT_EQ(form->Memo3->Text(), "old result");
    EXPECT_EQ(form->StatusLabel->Text(), "output too large");
    EXPECT_FALSE(form->Checking());
}

// Standard output fills only the hidden pane: what it cannot hold is dropped, and the
// result is shown all the same.
TEST_F(FormTest, OutputBeyondTheHiddenPaneIsDroppedAndTheResultShown) {
    form->Memo2->Capacity = 12;
    Fake().standardOutput = "more than four bytes";
    Fake().standardError = "x.pl syntax OK\n";
    form->Edit2->SetText("x.pl");
    ClickCheck();

    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Fake().lastControl.outputLimit, 4u);
    EXPECT_EQ(form->Memo2->Text(), "more");
    EXPECT_EQ(form->Memo3->Text(), "x.pl syntax OK\n");
}

TEST_F(FormTest, OpenConfirmedChecksTheChosenFileAndCancelChangesNothing) {
    auto& state = headless::GetState();
    state.openDialogAnswers = {std::nullopt, std::string("/scripts/first.pl"),
                               std::string("/scripts/missing.cgi")};
    form->Edit2->SetText("typed.pl");

    Application->Dispatch([this] { form->Button4->Click(); });
    EXPECT_EQ(form->Edit2->Text(), "typed.pl");
    EXPECT_TRUE(Fake().commandLines.empty());

    Application->Dispatch([this] { form->Button4->Click(); });
    EXPECT_EQ(form->Edit2->Text(), "/scripts/first.pl");
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(Fake().commandLines[0].arguments.back(), "/scripts/first.pl");

    // The second showing starts from the first choice, never from the path box.
    form->Edit2->SetText("edited.pl");
    Application->Dispatch([this] { form->Button4->Click(); });
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[0].text, "Perl scripts|*.cgi;*.pl");
    EXPECT_EQ(Shown()[2].fileName, "/scripts/first.pl");
    EXPECT_EQ(form->Edit2->Text(), "/scripts/missing.cgi");
    EXPECT_EQ(Fake().commandLines.size(), 2u);
}

} // namespace
} // namespace vantrel::testing

namespace vantrel::testing {
namespace {

TEST_F(FormTest, BannerOpensTheMakersPageAndShowsNothingOfItsOwn) {
    Application->Dispatch([this] { form->Image10->Click(); });
    ASSERT_EQ(headless::GetState().openedDocuments.size(), 1u);
    EXPECT_EQ(headless::GetState().openedDocuments[0], config::kMakerPage);
    EXPECT_TRUE(Shown().empty());
}

// While the child runs the window lives: Check reads "&Stop" (Escape presses it), the path,
// the option and Open take no input, and the running text shows beside the pane's label.
TEST_F(FormTest, StopEndsTheRunningCheckAndAddsTheNotice) {
    Fake().waitRounds = 1000;
    Fake().standardError = "collected so far\n";
    form->Edit2->SetText("x.pl");
    int rounds = 0;
    headless::GetState().pendingEvents = [&] {
        if (++rounds < 3)
            return;
        EXPECT_TRUE(form->Checking());
        EXPECT_EQ(form->Button1->Text(), texts::kStopCaption);
        EXPECT_EQ(form->CancelButton(), form->Button1);
        EXPECT_FALSE(form->Edit2->Enabled);
        EXPECT_FALSE(form->ComboBox1->Enabled);
        EXPECT_FALSE(form->Button4->Enabled);
        EXPECT_TRUE(form->Button1->Enabled);
        EXPECT_EQ(form->Memo3->Cursor, TCursor::crHourGlass);
        EXPECT_EQ(form->StatusLabel->Text(), "チェック中… 0 秒");
        // A second press while it runs is Stop, never a second check.
        form->CancelButton()->Click();
    };
    ClickCheck();

    EXPECT_EQ(rounds, 3);
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(form->Memo3->Text(),
              "collected so far\n" + std::string(texts::kCheckStoppedNotice) + "\n");
    EXPECT_FALSE(form->Checking());
    EXPECT_EQ(form->Button1->Text(), texts::kCheckCaption);
    EXPECT_EQ(form->CancelButton(), nullptr);
    EXPECT_TRUE(form->Edit2->Enabled && form->ComboBox1->Enabled && form->Button4->Enabled);
    EXPECT_EQ(form->Memo3->Cursor, TCursor::crDefault);
    EXPECT_EQ(form->StatusLabel->Text(), texts::kSummaryStopped);

    // The next check that runs to its end carries no notice.
    Fake().waitRounds = 2;
    headless::GetState().pendingEvents = nullptr;
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(), "collected so far\n");
}

// A close during a check stops it; the close path (and the settings write) follows once the
// check has unwound.
TEST_F(FormTest, CloseDuringACheckStopsItThenCloses) {
    Fake().waitRounds = 1000;
    Fake().standardError = "partial\n";
    form->Edit2->SetText("x.pl");
    form->ComboBox1->SetText("-c");
    headless::GetState().pendingEvents = [&] {
        form->Close();
        EXPECT_FALSE(Application->Terminated()) << "the close waits for the check";
    };
    ClickCheck();

    EXPECT_EQ(headless::GetState().pendingEventRounds, 1);
    EXPECT_EQ(form->Memo3->Text(), "partial\n" + std::string(texts::kCheckStoppedNotice) + "\n");
    auto& queued = headless::GetState().queued;
    ASSERT_EQ(queued.size(), 1u);
    queued.front()();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(Shown().empty());
    EXPECT_NE(ReadWholeFile(home.SettingsFile()).find("option=-c"), std::string::npos);
}

} // namespace
} // namespace vantrel::testing

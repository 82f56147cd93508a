// The Check button: command line, panes, the wait-failure notice, the launch failure offer
// and a pane that refuses its text.
#include "build_config.hpp"
#include "form_fixture.hpp"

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
    EXPECT_EQ(Fake().commandLines[0].text, "perl -wc \" \"");
}

TEST_F(FormTest, CommandLineTakesOptionAndPathUnchanged) {
    struct Case {
        std::string option, path, text;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"-wc", "/tmp/a b.pl", "perl -wc \"/tmp/a b.pl\"", {"perl", "-wc", "/tmp/a b.pl"}},
        {"-c", "x.pl", "perl -c \"x.pl\"", {"perl", "-c", "x.pl"}},
        {"", "x.pl", "perl  \"x.pl\"", {"perl", "x.pl"}},
        {"-w -c",
         "日本語/スクリプト.pl",
         "perl -w -c \"日本語/スクリプト.pl\"",
         {"perl", "-w", "-c", "日本語/スクリプト.pl"}},
        {"-wc", "say\"hi\".pl", "perl -wc \"say\"hi\".pl\"", {"perl", "-wc", "say\"hi\".pl"}},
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

TEST_F(FormTest, PaneTextEndsAtFirstZeroByte) {
    Fake().standardError = std::string("before\0after", 12);
    form->Edit2->SetText("x.pl");
    ClickCheck();
    EXPECT_EQ(form->Memo3->Text(), "before");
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

TEST_F(FormTest, RefusedPaneShowsApplicationBoxAndKeepsPanes) {
    form->Memo2->SetText("old output");
    form->Memo3->SetText("old result");
    form->Memo2->Capacity = 4;
    Fake().standardOutput = "more than four bytes";
    Fake().standardError = "errors";
    Fake().waitFailed = true;
    form->Edit2->SetText("x.pl");
    ClickCheck();

    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, "Vantrel");
    EXPECT_EQ(Shown()[0].text, std::string(texts::kPaneTooLarge) + ".");
    EXPECT_EQ(Shown()[0].flags, MB_ICONERROR | MB_OK);
    // Memo2 refused, so Memo3 was never loaded and no notice was added.
    EXPECT_EQ(form->Memo2->Text(), "old output");
    EXPECT_EQ(form->Memo3->Text(), "old result");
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

} // namespace
} // namespace vantrel::testing

// After a check: the verdict beside the pane's label, the pane's error and warning lines in
// colour, a message's line opened in the editor, files dropped on the window, and the check
// that follows each save of the checked file.
#include <filesystem>
#include <fstream>

#include "ToolUnit.hpp"
#include "core/perl_diagnostics.hpp"
#include "form_fixture.hpp"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;
using headless::Shown;
constexpr auto kDefault = TTextColour::Default;
constexpr auto kAmber = TTextColour::Amber;
constexpr auto kRed = TTextColour::Red;

// A catalogue of two messages: one warning, one error.
const char* const kPod = "=over 4\n\n=item Useless use of %s in void context\n\n(W void) x\n\n"
                         "=item Global symbol \"%s\" requires explicit package name%s\n\n(F) y\n\n"
                         "=back\n";

class VerdictTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form->CatalogueSource = [this](const std::string& interpreter) {
            ++catalogueAsked;
            catalogueAskedOf = interpreter;
            return haveCatalogue ? &catalogue : nullptr;
        };
        form->Edit2->SetText("x.pl");
    }
    // Runs what the message loop would run next, as window events.
    std::vector<TTextColour> PaneColours() const {
        const auto& colours = headless::GetState().lineColours;
        const auto found = colours.find(form->Memo3);
        return found == colours.end() ? std::vector<TTextColour>{} : found->second;
    }
    fs::path MakeFile(const std::string& name) const {
        const fs::path path = home.Root() / name;
        std::ofstream(path) << "print 1;\n";
        return path;
    }

    core::DiagnosticCatalogue catalogue = core::ParsePerldiag(kPod);
    bool haveCatalogue = true;
    int catalogueAsked = 0;
    std::string catalogueAskedOf;
};

TEST_F(VerdictTest, SummaryAndLineColoursFollowTheMessages) {
    struct Case {
        std::string output;
        std::string summary;
        TTextColour colour;
        std::vector<TTextColour> lines;
    };
    const Case cases[] = {
        {"x.pl syntax OK\n", "syntax OK", TTextColour::Green, {}},
        {"Useless use of a constant (\"w\") in void context at x.pl line 1.\nx.pl syntax OK\n",
         "syntax OK, 1 warning",
         kAmber,
         {kAmber}},
        // An error over two lines, then the verdict; an empty line belongs to nothing.
        {"Global symbol \"$x\" requires explicit package name (did you forget to declare \"my "
         "$x\"?) at x.pl line 2.\n\t(Missing operator before x?)\n\nx.pl had compilation "
         "errors.\n",
         "1 error",
         kRed,
         {kRed, kRed}},
    };
    for (const Case& c : cases) {
        Fake().standardError = c.output;
        ClickCheck();
        EXPECT_EQ(form->StatusLabel->Text(), c.summary) << c.output;
        EXPECT_EQ(form->StatusLabel->FontColour, c.colour) << c.output;
        EXPECT_EQ(PaneColours(), c.lines) << c.output;
        EXPECT_EQ(form->Memo3->Text(), c.output) << "the text itself stays the interpreter's";
    }
    // The catalogue was asked for by the checks that said more than their verdict, of the
    // interpreter that ran them.
    EXPECT_EQ(catalogueAsked, 2);
    EXPECT_EQ(catalogueAskedOf, "perl");
    WriteIniString(form->IniPath(), "perl", "path", "/opt/perl 5.40/bin/perl");
    ClickCheck();
    EXPECT_EQ(catalogueAskedOf, "/opt/perl 5.40/bin/perl");
}

// Without the interpreter's catalogue, messages go by the verdict, and nothing is shown of it.
TEST_F(VerdictTest, WithoutTheCatalogueMessagesGoByTheVerdict) {
    haveCatalogue = false;
    Fake().standardError = "Some message the catalogue does not know at x.pl line 3.\n"
                           "x.pl had compilation errors.\n";
    ClickCheck();
    EXPECT_EQ(form->StatusLabel->Text(), "1 error");
    EXPECT_EQ(PaneColours(), std::vector<TTextColour>{kRed});
    Fake().standardError = "Some message the catalogue does not know at x.pl line 3.\n"
                           "x.pl syntax OK\n";
    ClickCheck();
    EXPECT_EQ(form->StatusLabel->Text(), "syntax OK, 1 warning");
    EXPECT_EQ(PaneColours(), std::vector<TTextColour>{kAmber});
    EXPECT_TRUE(Shown().empty());
}

TEST_F(VerdictTest, TheSummaryMakesWayForTheRunningTextAndAStoppedCheckSaysSo) {
    Fake().standardError = "x.pl had compilation errors.\n";
    ClickCheck();
    EXPECT_EQ(form->StatusLabel->FontColour, kRed);
    Fake().waitRounds = 1000;
    headless::GetState().pendingEvents = [&] {
        EXPECT_EQ(form->StatusLabel->Text(), "チェック中… 0 秒");
        EXPECT_EQ(form->StatusLabel->FontColour, kDefault);
        form->Button1->Click();
    };
    ClickCheck();
    EXPECT_EQ(form->StatusLabel->Text(), texts::kSummaryStopped);
    EXPECT_EQ(form->StatusLabel->FontColour, kDefault);
}

// The window's first check takes on its running look at the runner's first look (at start-up
// the window has yet to paint); a later one from the second look on, so that a check that ends
// sooner does not flicker through it. A check that ends without a result gives the label back
// the last check's summary, which goes with the panes that keep their texts.
TEST_F(VerdictTest, ALaterCheckLooksRunningFromTheSecondLookAndAFailedOneKeepsTheSummary) {
    Fake().standardError = "Some message the catalogue does not know at x.pl line 3.\n"
                           "x.pl syntax OK\n";
    Fake().waitRounds = 1;
    int looks = 0;
    headless::GetState().pendingEvents = [&] {
        ++looks;
        EXPECT_EQ(form->Button1->Text(), texts::kStopCaption);
        EXPECT_EQ(form->StatusLabel->Text(), "チェック中… 0 秒");
    };
    ClickCheck();
    EXPECT_EQ(looks, 1);
    ClickCheck();
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(form->Button1->Text(), texts::kCheckCaption);
    EXPECT_EQ(form->StatusLabel->Text(), "syntax OK, 1 warning");

    Fake().waitRounds = 2;
    form->Memo3->Capacity = 8; // the next result is larger than the pane takes
    ClickCheck();
    EXPECT_EQ(looks, 2);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, std::string(texts::kPaneTooLarge) + ".");
    EXPECT_EQ(form->Button1->Text(), texts::kCheckCaption);
    // The panes keep the last check's texts, but the summary does not pass that check's
    // verdict off as this one's.
    EXPECT_EQ(form->StatusLabel->Text(), "output too large");
    EXPECT_EQ(form->StatusLabel->FontColour, TTextColour::Red);
}

// A chosen message line opens its file at its line: with the editor the settings name, its
// words and the file as separate arguments; without one, by the desktop's handler. A file
// named relative to a folder is the one below the folder the check ran in.
TEST_F(VerdictTest, AChosenMessageOpensItsFileAtItsLine) {
    fs::create_directories(home.Root() / "my dir");
    const std::string script = MakeFile("my dir/a b.pl").string();
    Fake().standardError = "Useless use of a constant (\"w\") in void context at " + script +
                           " line 7.\n\nx at lib/Foo.pm line 3.\n" + script + " syntax OK\n";
    form->Edit2->SetText(script);
    ClickCheck();
    auto choose = [this](int line) {
        bool handled = false;
        form->Memo3->OnLineActivate(form->Memo3, line, handled);
        return handled;
    };
    auto& state = headless::GetState();

    WriteIniString(form->IniPath(), "editor", "command", "gedit +%l \"%f\"");
    EXPECT_TRUE(choose(0));
    ASSERT_EQ(state.startedPrograms.size(), 1u);
    EXPECT_EQ(state.startedPrograms[0], (std::vector<std::string>{"gedit", "+7", script}));
    EXPECT_TRUE(choose(2));
    ASSERT_EQ(state.startedPrograms.size(), 2u);
    EXPECT_EQ(state.startedPrograms[1],
              (std::vector<std::string>{"gedit", "+3",
                                        (home.Root() / "my dir" / "lib/Foo.pm").string()}));

    // A quoted program path with blanks, and a quoted last word: the words as written.
    WriteIniString(form->IniPath(), "editor", "command", "\"/opt/my editor/ed\" +%l \"%f\"");
    EXPECT_TRUE(choose(0));
    ASSERT_EQ(state.startedPrograms.size(), 3u);
    EXPECT_EQ(state.startedPrograms[2],
              (std::vector<std::string>{"/opt/my editor/ed", "+7", script}));
    WriteIniString(form->IniPath(), "editor", "command", "gedit +%l \"%f\"");

    // The empty line, the verdict and lines past the end name no place: nothing opens.
    for (const int line : {1, 3, 4, 99, -1})
        EXPECT_FALSE(choose(line)) << line;
    EXPECT_EQ(state.startedPrograms.size(), 3u);

    state.startFailure = "No such file or directory";
    EXPECT_TRUE(choose(0));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text,
              "エディタ gedit を起動できませんでした。\nNo such file or directory");
    EXPECT_EQ(Shown()[0].flags, MB_ICONERROR);

    WriteIniString(form->IniPath(), "editor", "command", "");
    EXPECT_TRUE(choose(0));
    EXPECT_EQ(state.openedDocuments, std::vector<std::string>{script});
    EXPECT_EQ(state.startedPrograms.size(), 4u);
}

// (A dropped folder is checked whole: FolderCheckTest.)
TEST_F(VerdictTest, ADroppedFileIsCheckedAndMissingFilesAreRefused) {
    const std::string first = MakeFile("first.pl").string();
    const std::string second = MakeFile("second.pl").string();
    form->OnDropFiles(form, {first, second});
    ASSERT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(Fake().commandLines[0].arguments.back(), first);
    EXPECT_EQ(form->Edit2->Text(), first);

    for (const auto& files : std::vector<std::vector<std::string>>{
             {(home.Root() / "missing.pl").string(), first}, {}}) {
        form->OnDropFiles(form, files);
    }
    EXPECT_EQ(Fake().commandLines.size(), 1u);
    EXPECT_EQ(form->Edit2->Text(), first);
}

// Each save of the checked file checks it again; a save during a check is checked after it;
// the box turns the watch off and on, and its state is remembered.
TEST_F(VerdictTest, ASaveOfTheCheckedFileChecksItAgain) {
    const std::string script = MakeFile("watched.pl").string();
    form->Edit2->SetText(script);
    ClickCheck();
    EXPECT_EQ(form->WatchedPath(), script);

    headless::AnnounceSave();
    RunQueued();
    ASSERT_EQ(Fake().commandLines.size(), 2u);
    EXPECT_EQ(Fake().commandLines[1].arguments.back(), script);
    EXPECT_EQ(form->StatusLabel->Text(), "no verdict");

    // What the user is typing stays; the summary names the file the save checked.
    form->Edit2->SetText("something typed meanwhile");
    headless::AnnounceSave();
    RunQueued();
    ASSERT_EQ(Fake().commandLines.size(), 3u);
    EXPECT_EQ(Fake().commandLines[2].arguments.back(), script);
    EXPECT_EQ(form->Edit2->Text(), "something typed meanwhile");
    EXPECT_EQ(form->StatusLabel->Text(), "watched.pl: no verdict");
    form->Edit2->SetText(script);

    // A save while the check runs: that check goes on, and one more follows it.
    Fake().waitRounds = 3;
    int saves = 0;
    headless::GetState().pendingEvents = [&] {
        if (saves++ == 0) {
            headless::AnnounceSave();
            RunQueued();
        }
    };
    ClickCheck();
    EXPECT_EQ(Fake().commandLines.size(), 4u);
    headless::GetState().pendingEvents = nullptr;
    RunQueued();
    EXPECT_EQ(Fake().commandLines.size(), 5u);

    form->RecheckOnSaveBox->Click();
    EXPECT_FALSE(form->RecheckOnSaveBox->Checked);
    EXPECT_EQ(form->WatchedPath(), "");
    headless::AnnounceSave();
    RunQueued();
    EXPECT_EQ(Fake().commandLines.size(), 5u);
    form->RecheckOnSaveBox->Click();
    EXPECT_EQ(form->WatchedPath(), script);

    // A file that disappears ends the watch quietly.
    headless::AnnounceGone();
    RunQueued();
    EXPECT_EQ(form->WatchedPath(), "");
    EXPECT_TRUE(Shown().empty());

    form->RecheckOnSaveBox->Click();
    form->Close();
    EXPECT_FALSE(ReadIniBool(form->IniPath(), "start", "watch", true));
}

} // namespace
} // namespace vantrel::testing

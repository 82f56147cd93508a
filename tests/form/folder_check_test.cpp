// A folder check in the window: its files checked at once and listed with their verdicts, a
// row's messages in the pane, sorting, F8, the report, Stop, and leaving the folder again.
#include "form_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "FolderCheck.hpp"
#include "core/texts.hpp"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

class FolderCheckTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        folder = home.Root() / "work" / "project";
        for (const char* file : {"a.pl", "b.pm", "lib/c.t", "notes.txt", ".git/hook.pl"}) {
            fs::create_directories((folder / file).parent_path());
            std::ofstream(folder / file) << "1;\n";
        }
        // What perl says of each file: a is fine, b warns, c has an error.
        Fake().standardErrorOf = [](const std::string& script) -> std::string {
            if (script.ends_with("b.pm"))
                return "Useless use of a constant (\"w\") in void context at " + script +
                       " line 1.\n" + script + " syntax OK\n";
            if (script.ends_with("c.t"))
                return "syntax error at " + script + " line 1, near \"1;\"\n" + script +
                       " had compilation errors.\n";
            return script + " syntax OK\n";
        };
    }

    void CheckFolder() {
        form->Edit2->SetText(folder.string());
        ClickCheck();
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const TListSource& source = *form->FileList->Source;
        for (std::size_t row = 0; row < source.RowCount(); ++row)
            rows.push_back(source.CellText(row, 0) + "\t" + source.CellText(row, 1));
        return rows;
    }

    fs::path folder;
};

TEST_F(FolderCheckTest, ChecksEveryPerlFileOfTheFolderAndListsTheirVerdicts) {
    EXPECT_FALSE(form->FileList->Visible);
    CheckFolder();
    ASSERT_NE(form->FolderCheck(), nullptr);
    EXPECT_TRUE(form->FileList->Visible);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.pl\tsyntax OK", "b.pm\tsyntax OK, 1 warning",
                                                "lib/c.t\t1 error"}));
    // Each exactly as a single check runs it: the option, "--" and the absolute path.
    std::set<std::string> checked;
    for (const core::CommandLine& line : Fake().commandLines) {
        checked.insert(line.arguments.back());
        EXPECT_EQ(line.arguments[1], "-wc");
        EXPECT_EQ(line.arguments[line.arguments.size() - 2], "--");
    }
    EXPECT_EQ(checked,
              (std::set<std::string>{(folder / "a.pl").string(), (folder / "b.pm").string(),
                                     (folder / "lib/c.t").string()}));
    EXPECT_EQ(form->StatusLabel->Text(), "3 files: 1 OK, 1 with warnings, 1 with errors");
    EXPECT_EQ(form->StatusLabel->FontColour, TTextColour::Red);
    EXPECT_EQ(form->FileList->Source->CellColour(2, 1), TTextColour::Red);
    EXPECT_EQ(form->FileList->Source->CellColour(1, 1), TTextColour::Amber);
    EXPECT_EQ(form->CheckState(), TCheckState::Idle);

    // A row's messages in the pane, coloured; F8 and Shift+F8 go round the files with messages.
    form->FileList->SelectRow(2);
    EXPECT_EQ(form->Memo3->Text(), "syntax error at " + (folder / "lib/c.t").string() +
                                       " line 1, near \"1;\"\n" + (folder / "lib/c.t").string() +
                                       " had compilation errors.\n");
    EXPECT_EQ(headless::GetState().lineColours[form->Memo3].front(), TTextColour::Red);
    EXPECT_TRUE(headless::PressShortCut(*form, FunctionKey(8)));
    EXPECT_EQ(form->FileList->Selected(), 1) << "round to b.pm";
    EXPECT_TRUE(headless::PressShortCut(*form, FunctionKey(8)));
    EXPECT_EQ(form->FileList->Selected(), 2);
    EXPECT_TRUE(headless::PressShortCut(*form, FunctionKey(8, true)));
    EXPECT_EQ(form->FileList->Selected(), 1);

    // The report, by path whatever the order shown.
    form->FileList->OnColumnClick(form->FileList, 1);
    EXPECT_EQ(Rows().front(), "lib/c.t\t1 error") << "the worst first";
    EXPECT_EQ(form->FileList->SortColumn, 1);
    EXPECT_EQ(form->FileList->Selected(), 1) << "b.pm stays selected where it went";
    EXPECT_TRUE(headless::PressShortCut(*form, {'R', true, true}));
    EXPECT_EQ(headless::GetState().clipboard,
              "a.pl\tsyntax OK\nb.pm\tsyntax OK, 1 warning\nlib/c.t\t1 error\n");

    // Naming a file again leaves the folder.
    form->Edit2->SetText((folder / "a.pl").string());
    ClickCheck();
    EXPECT_EQ(form->FolderCheck(), nullptr);
    EXPECT_FALSE(form->FileList->Visible);
    EXPECT_EQ(form->Memo3->Text(), (folder / "a.pl").string() + " syntax OK\n");
}

// Stop during a folder check ends every check under way and starts no other; what did not
// finish reads "not checked", and the window is idle again.
TEST_F(FolderCheckTest, StopEndsTheChecksAndLeavesTheRestNotChecked) {
    for (int i = 0; i < 40; ++i)
        std::ofstream(folder / ("many" + std::to_string(100 + i) + ".pl")) << "1;\n";
    Fake().waitRounds = 1 << 30; // each check runs until it is stopped
    headless::GetState().pendingEvents = [this] {
        if (form->CheckState() == TCheckState::Checking)
            form->Button1->Click(); // Stop
    };
    CheckFolder();
    EXPECT_EQ(form->CheckState(), TCheckState::Idle);
    ASSERT_NE(form->FolderCheck(), nullptr);
    for (const std::string& row : Rows())
        EXPECT_TRUE(row.ends_with("\tnot checked")) << row;
    EXPECT_EQ(form->StatusLabel->Text(),
              "43 files: 0 OK, 0 with warnings, 0 with errors, 43 not checked");
    EXPECT_EQ(form->Button1->Text(), texts::kCheckCaption);
}

// Kept checked: after a change under the folder, a saved file is checked again, a new one gets
// a row and a deleted one loses its row, and nothing else is checked again; a change while a
// box is up waits for the box to go.
TEST_F(FolderCheckTest, ChangesUnderTheFolderAreCheckedOnceNoBoxIsUp) {
    CheckFolder();
    EXPECT_EQ(headless::GetState().watchedRoot, folder.string());
    const std::size_t checksBefore = Fake().commandLines.size();
    std::ofstream(folder / "a.pl") << "1;\n# saved again, longer\n";
    std::ofstream(folder / "new.pl") << "1;\n";
    fs::remove(folder / "b.pm");
    std::optional<TApplication::TBoxShowing> box(std::in_place, *Application);
    headless::AnnounceFolderChange();
    RunQueued();
    EXPECT_EQ(Fake().commandLines.size(), checksBefore) << "not while the box is up";
    box.reset();
    RunQueued();
    std::set<std::string> checkedAgain;
    for (std::size_t i = checksBefore; i < Fake().commandLines.size(); ++i)
        checkedAgain.insert(Fake().commandLines[i].arguments.back());
    EXPECT_EQ(checkedAgain,
              (std::set<std::string>{(folder / "a.pl").string(), (folder / "new.pl").string()}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.pl\tsyntax OK", "lib/c.t\t1 error",
                                                "new.pl\tsyntax OK"}));
    EXPECT_EQ(form->StatusLabel->Text(), "3 files: 2 OK, 0 with warnings, 1 with errors");
}

// A folder dropped on the window, or chosen with Open Folder, is checked as one typed is.
TEST_F(FolderCheckTest, AFolderDroppedOrChosenIsChecked) {
    form->OnDropFiles(form, {folder.string()});
    ASSERT_NE(form->FolderCheck(), nullptr);
    EXPECT_EQ(form->Edit2->Text(), folder.string());
    EXPECT_EQ(Rows().size(), 3u);
}

} // namespace
} // namespace vantrel::testing

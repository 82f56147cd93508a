// A script checked through the window as it runs in its project, with the real interpreter:
// a module of the project, a carton folder with its architecture folder, taint, a test's
// t/lib, a loose script with `use lib '.'`, and a missing module; and the copied command line
// run by a shell giving the same verdict.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FolderCheck.hpp"
#include "ToolUnit.hpp"
#include "Unit1.hpp"
#include "core/texts.hpp"
#include "platform/headless/headless.hpp"
#include "scratch_home.hpp"

namespace fs = std::filesystem;

namespace vantrel::testing {
namespace {

// What `command` writes to its standard output and standard error, run by the shell.
std::string ShellOutput(const std::string& command) {
    std::string output;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"),
                                                     ::pclose);
    if (!pipe)
        return output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, count);
    return output;
}

class ProjectCheckE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        Application->DestroyForms();
        Application->Title = texts::kApplicationTitle;
        // The fixture is copied below the scratch home, so that nothing above it (the
        // checkout's own .git) counts as a project; its carton folder's architecture folder
        // takes the name of this interpreter's.
        root = home.Root() / "work";
        fs::copy(VANTREL_PROJECT_FIXTURE, root, fs::copy_options::recursive);
        const std::string archname = ShellOutput("perl -MConfig -e 'print $Config{archname}'");
        fs::rename(root / "app/local/lib/perl5/fake-archname",
                   root / "app/local/lib/perl5" / archname);
        Application->CreateForm(Form1);
        form = Form1;
    }
    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
    }
    std::string Check(const fs::path& script) {
        form->Edit2->SetText(script.string());
        form->Button1->Click();
        return form->Memo3->Text();
    }

    ScratchHome home{"vantrel-project-e2e"};
    fs::path root;
    TForm1* form = nullptr;
};

TEST_F(ProjectCheckE2eTest, ScriptsOfAProjectPassAsTheyRunAndTheCopiedLineAgrees) {
    for (const char* name :
         {"app/script/app.pl", "app/script/taint.pl", "app/t/basic.t", "loose/check.pl"}) {
        SCOPED_TRACE(name);
        const fs::path script = root / name;
        EXPECT_EQ(Check(script), script.string() + " syntax OK\n");
        EXPECT_EQ(form->StatusLabel->Text(), "syntax OK");
        // The line Ctrl+Shift+C copies, run by a shell from elsewhere, says the same.
        ASSERT_TRUE(headless::PressShortCut(*form, {'C', true, true}));
        const std::string line = headless::GetState().clipboard.value_or("");
        EXPECT_EQ(ShellOutput("cd / && " + line), script.string() + " syntax OK\n") << line;
    }
    EXPECT_TRUE(headless::GetState().shown.empty());
}

TEST_F(ProjectCheckE2eTest, AMissingModuleIsNamedAndOneOnlyInTheProjectIsPointedAt) {
    const std::string missing = Check(root / "app/script/missing.pl");
    EXPECT_NE(missing.find("Can't locate No/Such/Module.pm in @INC"), std::string::npos);
    EXPECT_EQ(form->StatusLabel->Text(), "1 error: No::Such::Module not found");
    EXPECT_NE(form->StatusLabel->Hint.find("cpanm No::Such::Module"), std::string::npos);

    Check(root / "app/script/vendored.pl");
    EXPECT_NE(form->StatusLabel->Text().find("Vendored::Thing not found"), std::string::npos);
    EXPECT_NE(form->StatusLabel->Hint.find("vendor/lib"), std::string::npos)
        << form->StatusLabel->Hint;
}

TEST_F(ProjectCheckE2eTest, AScriptInAFolderThatDoesNotExistIsReportedByTheInterpreter) {
    const fs::path script = root / "no such folder" / "x.pl";
    EXPECT_EQ(Check(script),
              "Can't open perl script \"" + script.string() + "\": No such file or directory\n");
    EXPECT_TRUE(headless::GetState().shown.empty());
}

// The project's folder checked whole with the real interpreter: its Perl files (not those of
// its carton folder) each get the verdict a check of that file alone gives.
TEST_F(ProjectCheckE2eTest, AFolderCheckGivesEachFileTheVerdictOfItsOwnCheck) {
    form->Edit2->SetText((root / "app").string());
    form->Button1->Click();
    const TFolderCheck* folder = form->FolderCheck();
    ASSERT_NE(folder, nullptr);
    std::vector<std::string> paths, verdicts;
    for (std::size_t row = 0; row < folder->RowCount(); ++row) {
        paths.push_back(folder->CellText(row, 0));
        verdicts.push_back(folder->CellText(row, 1));
    }
    EXPECT_EQ(paths,
              (std::vector<std::string>{
                  "lib/MyApp/Util.pm", "script/app.pl", "script/missing.pl", "script/taint.pl",
                  "script/vendored.pl", "t/app/lib/Fake/App.pm", "t/app/lib/Fake/App/Part.pm",
                  "t/basic.t", "t/lib/TestHelper.pm", "vendor/lib/Vendored/Thing.pm"}));
    const std::string totals = form->StatusLabel->Text();
    for (std::size_t row = 0; row < paths.size(); ++row) {
        SCOPED_TRACE(paths[row]);
        Check(root / "app" / paths[row]);
        EXPECT_EQ(verdicts[row], form->StatusLabel->Text());
    }
    EXPECT_TRUE(totals.starts_with("10 files: ")) << totals;
    EXPECT_EQ(form->FolderCheck(), nullptr) << "a file named again left the folder";
}

} // namespace
} // namespace vantrel::testing

// A check as the script runs in its project: the runner gets the project's folder and include
// folders, the settings' interpreter and the script's taint switch; the summary's tooltip says
// so, Ctrl+Shift+C and the pane's menu copy the same, and a missing module is named.
#include <fstream>
#include <string>

#include "ToolUnit.hpp"
#include "form_fixture.hpp"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

class ProjectCheckTest : public FormTest {
protected:
    // The base SetUp runs first, as it resets the toolkit and creates the form. The folder's name
    // has a blank in it, so every path here also tests that arguments stay whole and are quoted.
    // The scripts lie one folder below the cpanfile, so the project's folder is not simply the
    // script's own.
    void SetUp() override {
        FormTest::SetUp();
        project = (home.Root() / "my app").string();
        fs::create_directories(project + "/lib/MyApp");
        fs::create_directories(project + "/script");
        std::ofstream(project + "/cpanfile") << "requires 'strict';\n";
        Write("script/app.pl", "use MyApp::Util;\n1;\n");
        Write("script/taint.pl", "#!/usr/bin/perl -wT\nuse MyApp::Util;\n1;\n");
    }
    // The folder must exist already, since a stream that cannot open its file fails without a
    // word. The temporary stream closes at the end of its statement, so a check that follows reads
    // the whole text.
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = project + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // Takes a name relative to the project. The recorded command lines are cleared first, so the
    // last one can only come from this check; an empty result means the runner was not reached.
    std::string Check(const std::string& name) {
        Fake().commandLines.clear();
        form->Edit2->SetText(project + "/" + name);
        ClickCheck();
        return Fake().commandLines.empty() ? "" : Fake().commandLines.back().text;
    }

    std::string project;
};

// {p} stands for the project's folder, which is known only at run time: "-I{p}/lib" becomes "-I",
// that folder and "/lib". The second script gets -T because its #! line carries -wT.
TEST_F(ProjectCheckTest, TheRunnerGetsTheProjectsFolderIncludeFoldersInterpreterAndTaint) {
    const struct {
        const char* script;
        const char* interpreter; // the [perl] path setting; empty: none
        std::vector<std::string> arguments;
    } cases[] = {
        {"script/app.pl", "", {"perl", "-wc", "-I{p}/lib", "--", "{p}/script/app.pl"}},
        {"script/taint.pl", "", {"perl", "-wc", "-T", "-I{p}/lib", "--", "{p}/script/taint.pl"}},
        {"script/app.pl",
         "/opt/perl 5/bin/perl",
         {"/opt/perl 5/bin/perl", "-wc", "-I{p}/lib", "--", "{p}/script/app.pl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + std::string(" ") + c.interpreter);
        // The setting changes between checks on the same form, so each check has to go by the file
        // as it is then. An empty path gives plain "perl".
        WriteIniString(form->IniPath(), "perl", "path", c.interpreter);
        Check(c.script);
        ASSERT_EQ(Fake().commandLines.size(), 1u);
        std::vector<std::string> expected;
        for (std::string argument : c.arguments) {
            // Replaces the first {p} only, which is enough as no argument in the table has two.
            if (const auto at = argument.find("{p}"); at != std::string::npos)
                argument.replace(at, 3, project);
            expected.push_back(argument);
        }
        EXPECT_EQ(Fake().commandLines[0].arguments, expected);
        EXPECT_EQ(Fake().lastControl.workingFolder, project);
    }
    // The summary's tooltip tells how it ran.
    const std::string& hint = form->StatusLabel->Hint;
    // The tooltip belongs to the last check, so it is the third case's interpreter that must
    // appear.
    EXPECT_NE(hint.find("/opt/perl 5/bin/perl"), std::string::npos) << hint;
    EXPECT_NE(hint.find("cpanfile"), std::string::npos) << hint;
    EXPECT_NE(hint.find(project + "/lib"), std::string::npos) << hint;
}

TEST_F(ProjectCheckTest, CtrlShiftCAndThePanesMenuCopyALineThatRunsTheSameCheck) {
    // Each argument stands in single quotes, so a shell keeps "my app" together, and && runs perl
    // only if the cd worked.
    const std::string line = "cd '" + project + "' && 'perl' '-wc' '-I" + project + "/lib' '--' '" +
                             project + "/script/app.pl'";
    // Before any check, what a check would run; after it, what ran.
    form->Edit2->SetText(project + "/script/app.pl");
    ASSERT_TRUE(headless::PressShortCut(*form, {'C', true, true}));
    // If nothing was copied, value_or makes this a failed comparison instead of an exception.
    EXPECT_EQ(headless::GetState().clipboard.value_or(""), line);
    // Without this the menu's copy could pass on the text the shortcut left behind.
    headless::GetState().clipboard.reset();
    Check("script/app.pl");
    ASSERT_TRUE(headless::ChooseMenuItem(*form->Memo3, texts::kCopyCommandLineCaption));
    EXPECT_EQ(headless::GetState().clipboard.value_or(""), line);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ProjectCheckTest, AMissingModuleIsNamedWithHowToGetItAndWhereTheProjectHoldsIt) {
    // Write does not create folders, so this one has to be there first.
    fs::create_directories(project + "/vendor/lib/Foo");
    Write("vendor/lib/Foo/Bar.pm", "package Foo::Bar;\n1;\n");
    // The fake's exit code stays 0, so the error in the summary comes from these messages. Perl
    // names the file Foo/Bar.pm where the summary names the module Foo::Bar, and the BEGIN line
    // that follows from the first does not count as a second error.
    Fake().standardError =
        "Can't locate Foo/Bar.pm in @INC (you may need to install the Foo::Bar module) "
        "(@INC contains: /usr/lib) at script/app.pl line 1.\n"
        "BEGIN failed--compilation aborted at script/app.pl line 1.\n";
    Check("script/app.pl");
    EXPECT_EQ(form->Memo3->Text(), Fake().standardError);
    EXPECT_EQ(form->StatusLabel->Text(), "1 error: Foo::Bar not found");
    const std::string& hint = form->StatusLabel->Hint;
    EXPECT_NE(hint.find("cpanm Foo::Bar"), std::string::npos) << hint;
    EXPECT_NE(hint.find("vendor/lib"), std::string::npos) << hint;
}

} // namespace
} // namespace vantrel::testing

// The window's settings and shortcuts: read when it is made, stored when it closes.
#include <filesystem>
#include <fstream>

#include "build_config.hpp"
#include "form_fixture.hpp"

namespace fs = std::filesystem;

namespace vantrel::testing {
namespace {

// Recreates the form around a settings file and desktop entries in a scratch home, then compares
// what the new form shows and which entries exist. Closing the form stores the option box and a
// shortcut flag of 0; creating one reads them back. A case that prepares its own settings text
// therefore recreates the form without closing it, as a close would write over that text.
class SettingsTest : public FormTest {
protected:
    // Closes the window and makes a new one, as the next start of the program does.
    void Restart() {
        // Close comes first because it stores the box's text. Reset then drops the boxes and flags
        // recorded for the old window, and form must follow Form1 to the new one.
        form->Close();
        TearDown();
        headless::Reset();
        Application->CreateForm(Form1);
        form = Form1;
    }
    void WriteSettings(const std::string& text) {
        // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of
        // the statement, so the text is in the file before a form reads it.
        std::ofstream(home.SettingsFile(), std::ios::binary) << text;
    }
    fs::path DesktopEntry() const { return home.Desktop() / "perlの文法チェック.desktop"; }
    // The application entry carries the installed entry's file id.
    fs::path ApplicationsEntry() const {
        return home.Applications() / (std::string(config::kApplicationId) + ".desktop");
    }
    void RemoveShortcuts() {
        fs::remove(DesktopEntry());
        fs::remove(ApplicationsEntry());
    }
};

TEST_F(SettingsTest, FirstRunPlacesShortcutsAndTheCloseStoresOptionThenFlag) {
    EXPECT_EQ(form->ComboBox1->Text(), "-wc");
    EXPECT_EQ(form->IniPath(), (home.ProgramFolder() / "Vantrel").string());
    EXPECT_FALSE(fs::exists(home.SettingsFile())) << "nothing is written at start";
    EXPECT_TRUE(fs::exists(DesktopEntry()));
    EXPECT_TRUE(fs::exists(ApplicationsEntry()));
    EXPECT_NE(ReadWholeFile(DesktopEntry()).find(home.ProgramFolder().string() + "/vantrel"),
              std::string::npos);

    form->Close();
    EXPECT_TRUE(Application->Terminated());
    // The whole file is compared, so the order of sections and keys counts too. The shortcut=0
    // stored here is what keeps the restart below from placing entries again.
    EXPECT_EQ(ReadWholeFile(home.SettingsFile()),
              "[start]\r\noption=-wc\r\nwatch=1\r\n[program]\r\nshortcut=0\r\n");
    EXPECT_TRUE(Shown().empty());

    // The next start places no shortcuts.
    RemoveShortcuts();
    Restart();
    EXPECT_FALSE(fs::exists(DesktopEntry()));
    EXPECT_FALSE(fs::exists(ApplicationsEntry()));
}

TEST_F(SettingsTest, OptionBoxSurvivesToTheNextStartEvenEmptyAndCutAtItsLimit) {
    // 3000 characters go in and the first 2047 come back after the restart.
    const std::string longOption(3000, 'w');
    const std::pair<std::string, std::string> cases[] = {{"-c", "-c"},
                                                         {"", ""},
                                                         {"-w -c -Ilib", "-w -c -Ilib"},
                                                         {longOption, longOption.substr(0, 2047)}};
    for (const auto& [typed, readBack] : cases) {
        form->ComboBox1->SetText(typed);
        Restart();
        EXPECT_EQ(form->ComboBox1->Text(), readBack);
    }
}

TEST_F(SettingsTest, StoredFlagDecidesWhetherShortcutsArePlaced) {
    // Only text that reads as zero, such as 0x0 or 00, turns placing off. Empty text and words
    // count as on, like a missing flag on the first run.
    const std::pair<std::string, bool> cases[] = {
        {"0", false}, {"0x0", false}, {"00", false}, {"1", true},    {"2", true},
        {"-1", true}, {"0x10", true}, {"", true},    {"word", true}, {"12a", true},
    };
    for (const auto& [stored, placed] : cases) {
        WriteSettings("[start]\r\noption=-c\r\n[program]\r\nshortcut=" + stored + "\r\n");
        // Entries left by the fixture's start or the previous case would make an expected absence
        // fail and an expected presence mean nothing.
        RemoveShortcuts();
        TearDown();
        Application->CreateForm(Form1);
        form = Form1;
        EXPECT_EQ(form->ComboBox1->Text(), "-c");
        EXPECT_EQ(fs::exists(DesktopEntry()), placed) << '"' << stored << '"';
        EXPECT_EQ(fs::exists(ApplicationsEntry()), placed) << '"' << stored << '"';
    }
}

TEST_F(SettingsTest, MissingDesktopFolderSkipsOnlyThatShortcut) {
    fs::remove_all(home.Desktop());
    // The desktop entry went with its folder, and removing a missing file is no error. The
    // application entry must go so that finding it later proves this start placed it.
    RemoveShortcuts();
    TearDown();
    Application->CreateForm(Form1);
    form = Form1;
    EXPECT_FALSE(fs::exists(home.Desktop()));
    EXPECT_TRUE(fs::exists(ApplicationsEntry()));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SettingsTest, UnwritableSettingsAreReportedWithTheFullPathAndTheWindowStillCloses) {
    // A folder where the settings file should be: no rename can replace it, not even root's.
    WriteSettings("");
    // A folder cannot be created under a name that a file still holds.
    fs::remove(home.SettingsFile());
    fs::create_directory(home.SettingsFile());
    form->ComboBox1->SetText("-c");
    form->Close();

    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].caption, "Vantrel");
    EXPECT_EQ(Shown()[0].text, home.SettingsFile().string() + " に書き込めません.");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(fs::is_directory(home.SettingsFile()));
}

} // namespace
} // namespace vantrel::testing

// Where the settings file goes: beside a program that runs from its own folder, under the
// user's settings folder for an installed one, whatever the program's folder allows.
#include "platform/settings_place.hpp"

#include "build_config.hpp"
#include "platform/ini_file.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentOverride;
using testing::ModeOf;
using testing::NamesIn;
using testing::ScratchFolder;

class SettingsPlace : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(programFolder_);
        fs::create_directories(home_);
        env_.Set("HOME", home_.string());
        env_.Unset("XDG_CONFIG_HOME");
    }

    ScratchFolder scratch_;
    EnvironmentOverride env_;
    const fs::path programFolder_ = scratch_.Path() / "bin";
    const std::string programFile_ = (programFolder_ / "vantrel").string();
    const fs::path home_ = scratch_.Path() / "home";
};

TEST_F(SettingsPlace, AProgramInItsOwnFolderKeepsThemBesideItself) {
    env_.Set("XDG_CONFIG_HOME", (scratch_.Path() / "config").string());
    EXPECT_EQ(SettingsBasePath(programFile_, ProgramLayout::Portable),
              (programFolder_ / "Vantrel").string());
    EXPECT_FALSE(fs::exists(scratch_.Path() / "config")) << "nothing is made elsewhere";
}

// The program's folder is writable here (as /usr/bin is for root): an installed program still
// keeps its settings in the user's folder.
TEST_F(SettingsPlace, AnInstalledProgramKeepsThemInTheUsersSettingsFolder) {
    const struct {
        const char* name;
        std::optional<std::string> configHome; // nothing: unset
        fs::path expectedFolder;
    } cases[] = {
        {"XDG_CONFIG_HOME set", (scratch_.Path() / "config").string(),
         scratch_.Path() / "config" / "vantrel"},
        {"XDG_CONFIG_HOME unset", std::nullopt, home_ / ".config" / "vantrel"},
        {"XDG_CONFIG_HOME empty", "", home_ / ".config" / "vantrel"},
        {"XDG_CONFIG_HOME relative, ignored", "relative/config", home_ / ".config" / "vantrel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.configHome) {
            env_.Set("XDG_CONFIG_HOME", *c.configHome);
        } else {
            env_.Unset("XDG_CONFIG_HOME");
        }
        const std::string base = SettingsBasePath(programFile_, ProgramLayout::Installed);
        EXPECT_EQ(base, (c.expectedFolder / "Vantrel").string());
        // The folder is there for the first store, and it is the user's alone.
        ASSERT_TRUE(fs::is_directory(c.expectedFolder));
        EXPECT_EQ(ModeOf(c.expectedFolder) & 0777, 0700u);
        EXPECT_TRUE(WriteProfileString(base + ".ini", "Start", "Option", "-wc"));
        EXPECT_EQ(ReadProfileString(base + ".ini", "Start", "Option", ""), "-wc");
        EXPECT_TRUE(NamesIn(programFolder_).empty()) << "nothing beside the program";
        fs::remove_all(c.expectedFolder);
    }
}

TEST_F(SettingsPlace, AnExistingSettingsFolderKeepsItsFilesAndMode) {
    const fs::path folder = home_ / ".config" / "vantrel";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0750));
    testing::WriteWholeFile(folder / "Vantrel.ini", "[Start]\nOption=-c\n");
    const std::string base = SettingsBasePath(programFile_, ProgramLayout::Installed);
    EXPECT_EQ(ReadProfileString(base + ".ini", "Start", "Option", ""), "-c");
    EXPECT_EQ(ModeOf(folder) & 0777, 0750u);
}

// The program knows it was installed by the desktop entry the install puts beside it
// (bin/../share/applications/<id>.desktop), wherever the install's root lies: the package's
// /usr, an install's prefix, a package unpacked elsewhere.
TEST_F(SettingsPlace, TheInstalledEntryBesideTheRunningProgramTellsAnInstalledProgram) {
    const fs::path config = scratch_.Path() / "config";
    env_.Set("XDG_CONFIG_HOME", config.string());
    const std::string perUser = (config / "vantrel" / "Vantrel").string();
    const std::string beside = (programFolder_ / "Vantrel").string();
    const std::string entry = config::kInstalledEntryFromProgramFolder;
    const struct {
        const char* name;
        std::string madeFromProgramFolder; // a file made there, relative to the program's folder
        std::string expected;
    } cases[] = {
        {"nothing beside", "", beside},
        {"installed entry", entry, perUser},
        {"another application's entry", "../share/applications/other.desktop", beside},
        {"entry in the program's own folder", std::string(config::kApplicationId) + ".desktop",
         beside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch_.Path() / "share");
        fs::remove_all(config);
        if (!c.madeFromProgramFolder.empty()) {
            const fs::path made = programFolder_ / c.madeFromProgramFolder;
            fs::create_directories(made.parent_path());
            testing::WriteWholeFile(made, "[Desktop Entry]\n");
        }
        EXPECT_EQ(SettingsBasePath(programFile_), config::kInstalledLayout ? perUser : c.expected);
        if (c.madeFromProgramFolder.find('/') == std::string::npos &&
            !c.madeFromProgramFolder.empty()) {
            fs::remove(programFolder_ / c.madeFromProgramFolder);
        }
    }
    // A folder where the entry should be is not one.
    fs::create_directories(programFolder_ / entry);
    EXPECT_EQ(SettingsBasePath(programFile_), config::kInstalledLayout ? perUser : beside);
}

} // namespace
} // namespace vantrel::platform

// Finding the desktop and applications folders under a scratch home and XDG settings.
#include "platform/posix/xdg_folders.hpp"
#include "platform/shortcuts.hpp"

#include "scratch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentOverride;
using testing::ScratchFolder;
using testing::WriteWholeFile;

// Only a quoted value that starts with $HOME or a slash counts, and the last such line decides:
// $HOME/A followed by relative/B still gives /home/u/A. $HOME must end at a slash or the closing
// quote, so $HOMEX/Desktop gives nothing.
TEST(UserDirFromText, ReadsTheLinesAsXdgUserDirsWritesThem) {
    const std::string home = "/home/u";
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> folder;
    } cases[] = {
        {"under home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
        {"absolute", "XDG_DESKTOP_DIR=\"/data/desk\"\n", "/data/desk"},
        {"among others, with comments",
         "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         "/home/u/Schreibtisch"},
        {"commented out", "#XDG_DESKTOP_DIR=\"$HOME/Old\"\n", std::nullopt},
        {"last line wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n",
         "/home/u/B"},
        {"invalid later line ignored",
         "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"relative/B\"\n", "/home/u/A"},
        {"blanks around the equals sign", "  XDG_DESKTOP_DIR =\t\"$HOME/Desk top\"",
         "/home/u/Desk top"},
        {"escaped characters", R"(XDG_DESKTOP_DIR="$HOME/a \"q\" \\ \$x")",
         R"(/home/u/a "q" \ $x)"},
        {"unicode name", "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"", "/home/u/デスクトップ"},
        {"trailing separators dropped", "XDG_DESKTOP_DIR=\"$HOME/Desktop//\"", "/home/u/Desktop"},
        {"home itself", "XDG_DESKTOP_DIR=\"$HOME/\"", "/home/u"},
        {"home without separator", "XDG_DESKTOP_DIR=\"$HOME\"", "/home/u"},
        {"other variable after $HOME", "XDG_DESKTOP_DIR=\"$HOMEX/Desktop\"", std::nullopt},
        {"relative path", "XDG_DESKTOP_DIR=\"Desktop\"", std::nullopt},
        {"unquoted", "XDG_DESKTOP_DIR=$HOME/Desktop", std::nullopt},
        {"other kind only", "XDG_DESKTOPS_DIR=\"$HOME/x\"\nXDG_DOCUMENTS_DIR=\"$HOME/y\"",
         std::nullopt},
        {"carriage returns", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\n", "/home/u/Desktop"},
        {"empty file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(posix::UserDirFromText(c.text, "DESKTOP", home), c.folder) << c.name;
    }
    // With / as home the folder is /Desktop, without a doubled separator.
    EXPECT_EQ(posix::UserDirFromText("XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "DESKTOP", "/"),
              "/Desktop");
}

// `desktopValue` goes between the quotes as it is, so a quote or backslash in it would have to
// come escaped already.
void WriteUserDirs(const fs::path& configHome, const std::string& desktopValue) {
    fs::create_directories(configHome);
    WriteWholeFile(configHome / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desktopValue + "\"\n");
}

// Each row writes its user-dirs.dirs if it has one, makes its folders, then asks for the desktop.
// A folder the file names but that does not exist gives nothing, even though ~/Desktop is there;
// so does a value that is home itself.
TEST(ShellFolderPath, DesktopIsFoundOnlyWhereTheUserDirsSayAndWhenItExists) {
    // Each case starts from an empty home with ~/Desktop present.
    const struct {
        const char* name;
        std::optional<std::string> configHome; // relative to the scratch folder; unset if none
        std::optional<std::string> userDirsIn; // where a user-dirs.dirs file is written
        // A leading SCRATCH stands for the scratch folder's path, which is known only once the
        // case runs. The value is not used when userDirsIn is empty.
        std::string desktopValue;
        std::optional<std::string> madeFolder; // made besides ~/Desktop
        std::optional<std::string> expected;   // relative to the scratch folder
    } cases[] = {
        {"no user-dirs file", std::nullopt, std::nullopt, "", std::nullopt, "home/Desktop"},
        {"default config home", std::nullopt, "home/.config", "$HOME/Bureau", "home/Bureau",
         "home/Bureau"},
        {"named folder missing: no fallback", std::nullopt, "home/.config", "$HOME/Bureau",
         std::nullopt, std::nullopt},
        {"XDG_CONFIG_HOME", "cfg", "cfg", "$HOME/Bureau", "home/Bureau", "home/Bureau"},
        {"file in ~/.config ignored when XDG_CONFIG_HOME is set", "cfg", "home/.config",
         "$HOME/Bureau", "home/Bureau", "home/Desktop"},
        {"relative XDG_CONFIG_HOME ignored", "relative", "home/.config", "$HOME/Bureau",
         "home/Bureau", "home/Bureau"},
        {"absolute folder outside home", std::nullopt, "home/.config", "SCRATCH/elsewhere",
         "elsewhere", "elsewhere"},
        {"switched off (home itself)", std::nullopt, "home/.config", "$HOME/", std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are made anew for each case, so no folder or variable carries over to the next; the
        // environment, declared last, is put back first.
        ScratchFolder scratch;
        EnvironmentOverride environment;
        const fs::path home = scratch.Path() / "home";
        fs::create_directories(home / "Desktop");
        environment.Set("HOME", home.string());
        if (c.configHome) {
            // The word "relative" is passed as it stands, to test that such a value is ignored;
            // others become absolute, "cfg" turning into the cfg folder under scratch.
            environment.Set("XDG_CONFIG_HOME", c.configHome == "relative"
                                                   ? std::string("relative")
                                                   : (scratch.Path() / *c.configHome).string());
        }
        if (c.userDirsIn) {
            std::string value = c.desktopValue;
            if (value.starts_with("SCRATCH")) {
                // 7 is the length of SCRATCH: "SCRATCH/elsewhere" becomes the scratch path
                // followed by /elsewhere. A $HOME is left in place, for the lookup to expand.
                value.replace(0, 7, scratch.Path().string());
            }
            WriteUserDirs(scratch.Path() / *c.userDirsIn, value);
        }
        if (c.madeFolder) {
            fs::create_directories(scratch.Path() / *c.madeFolder);
        }
        const auto found = ShellFolderPath(ShellFolder::Desktop);
        if (c.expected) {
            EXPECT_EQ(found, (scratch.Path() / *c.expected).string());
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
    }
}

class ShellFolders : public ::testing::Test {
protected:
    // With both XDG variables unset, lookups start from the defaults under the scratch home,
    // whatever the user's own session sets. Tests then set what they need.
    ShellFolders() {
        fs::create_directories(home_);
        environment_.Set("HOME", home_.string());
        environment_.Unset("XDG_CONFIG_HOME");
        environment_.Unset("XDG_DATA_HOME");
    }

    // The order matters: home_ is built from scratch_, and environment_, declared last, restores
    // the variables before scratch_ is destroyed.
    ScratchFolder scratch_;
    const fs::path home_ = scratch_.Path() / "home";
    EnvironmentOverride environment_;
};

// A regular file under the name Desktop exists but does not count as a desktop folder.
TEST_F(ShellFolders, DesktopThatIsNoFolderIsNotFound) {
    WriteWholeFile(home_ / "Desktop", "a file");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Desktop), std::nullopt);
}

TEST_F(ShellFolders, HomeWithTrailingSeparatorGivesCleanPaths) {
    fs::create_directories(home_ / "Desktop");
    // The results are compared as strings, since comparing fs::path values would let a doubled
    // separator pass.
    environment_.Set("HOME", home_.string() + "//");
    EXPECT_EQ(ShellFolderPath(ShellFolder::Desktop), (home_ / "Desktop").string());
    EXPECT_EQ(ShellFolderPath(ShellFolder::SendTo), (home_ / ".local/share/applications").string());
}

// Unlike the desktop, this folder is reported even when it does not exist.
TEST_F(ShellFolders, ApplicationsFolderFollowsXdgDataHomeAndIsNotMadeByTheLookup) {
    EXPECT_EQ(ShellFolderPath(ShellFolder::SendTo), (home_ / ".local/share/applications").string());

    // The trailing slash checks that joining leaves one separator before applications.
    environment_.Set("XDG_DATA_HOME", (scratch_.Path() / "data/").string());
    EXPECT_EQ(ShellFolderPath(ShellFolder::SendTo),
              (scratch_.Path() / "data/applications").string());

    // A relative value is ignored, so the default under home comes back.
    environment_.Set("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(ShellFolderPath(ShellFolder::SendTo), (home_ / ".local/share/applications").string());

    // Checked last, so that it covers every lookup above.
    EXPECT_FALSE(fs::exists(home_ / ".local"));
    EXPECT_FALSE(fs::exists(scratch_.Path() / "data"));
}

} // namespace
} // namespace vantrel::platform

// Placing the program's desktop entries under a scratch home, the way the main window does
// at its creation: look each folder up, and save a shortcut into each one found.
#include "platform/shortcuts.hpp"

#include "build_config.hpp"
#include "desktop_entry_reader.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentOverride;
using testing::ExecArguments;
using testing::ModeOf;
using testing::NamesIn;
using testing::ReadDesktopEntry;
using testing::ReadWholeFile;
using testing::RunProgram;
using testing::ScratchFolder;
using testing::UnescapeString;
using testing::WriteWholeFile;

using Keys = std::map<std::string, std::string>;

// The MIME cache of an applications folder, as update-desktop-database names it.
constexpr const char* kMimeCacheName = "mimeinfo.cache";

// The first `name` on PATH that can be run, or nothing.
std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const auto folder = folders.substr(0, folders.find(':'));
        folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
        const fs::path candidate = fs::path(folder) / name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

const std::string kEntryFileName = std::string(kShortcutName) + ".desktop";
// The application entry is saved under the installed entry's file id.
const std::string kApplicationEntryFileName = std::string(config::kApplicationId) + ".desktop";

class Shortcuts : public ::testing::Test {
protected:
    Shortcuts() {
        fs::create_directories(home_);
        fs::permissions(home_, static_cast<fs::perms>(0755));
        environment_.Set("HOME", home_.string());
        environment_.Set("XDG_CONFIG_HOME", (scratch_.Path() / "config").string());
        environment_.Set("XDG_DATA_HOME", (scratch_.Path() / "data").string());
    }

    // What the main window does when the flag says to place the shortcuts.
    void PlaceShortcuts(const std::string& target) {
        for (const auto folder : {ShellFolder::Desktop, ShellFolder::SendTo}) {
            if (const auto path = ShellFolderPath(folder)) {
                SaveShortcut(target, *path + LinkFileSuffix(), "", "");
            }
        }
    }

    fs::path DesktopEntry() const { return home_ / "Desktop" / kEntryFileName; }
    fs::path ApplicationEntry() const {
        return scratch_.Path() / "data" / "applications" / kApplicationEntryFileName;
    }

    static Keys KeysOf(const fs::path& entry) {
        const auto keys = ReadDesktopEntry(ReadWholeFile(entry));
        return keys ? *keys : Keys{{"unreadable", entry.string()}};
    }

    // Exec taken out of `keys` and checked to start exactly `target` on one of the files it is
    // given: a launcher given several starts the program once for each.
    static void ExpectExecStarts(Keys& keys, const std::string& target) {
        const std::vector<std::string> files = {"/home/u/a script.pl", "/b.pl"};
        const auto exec = UnescapeString(keys["Exec"]);
        ASSERT_TRUE(exec) << keys["Exec"];
        EXPECT_EQ(ExecArguments(*exec, files), (std::vector<std::string>{target, files[0]}))
            << *exec;
        keys.erase("Exec");
    }

    ScratchFolder scratch_;
    const fs::path home_ = scratch_.Path() / "home";
    const std::string target_ = (scratch_.Path() / "my programs" / "vantrel").string();
    EnvironmentOverride environment_;
};

TEST_F(Shortcuts, PlacesALauncherOnTheDesktopAndAnEntryForPerlScripts) {
    fs::create_directories(home_ / "Desktop");
    const mode_t savedMask = ::umask(077); // the modes do not depend on the user's mask
    PlaceShortcuts(target_);
    ::umask(savedMask);

    const Keys common = {{"Type", "Application"},
                         {"Name", kShortcutName},
                         {"Comment", ""},
                         {"Icon", "vantrel"},
                         {"Terminal", "false"}};
    Keys launcher = KeysOf(DesktopEntry());
    ExpectExecStarts(launcher, target_);
    EXPECT_EQ(launcher, common);
    EXPECT_EQ(ModeOf(DesktopEntry()), 0755u);

    Keys application = KeysOf(ApplicationEntry());
    ExpectExecStarts(application, target_);
    Keys expected = common;
    expected["MimeType"] = "application/x-perl;text/x-perl;";
    EXPECT_EQ(application, expected);
    EXPECT_EQ(ModeOf(ApplicationEntry()), 0644u);

    EXPECT_EQ(NamesIn(home_ / "Desktop"), std::vector<std::string>{kEntryFileName});
}

TEST_F(Shortcuts, WithoutADesktopFolderOnlyTheApplicationEntryIsWritten) {
    PlaceShortcuts(target_);
    EXPECT_FALSE(fs::exists(home_ / "Desktop"));
    EXPECT_TRUE(fs::is_regular_file(ApplicationEntry()));
}

TEST_F(Shortcuts, UserDirsNameTheDesktop) {
    fs::create_directories(home_ / "Desktop");
    fs::create_directories(home_ / "Arbeitsfläche");
    fs::create_directories(scratch_.Path() / "config");
    WriteWholeFile(scratch_.Path() / "config" / "user-dirs.dirs",
                   "XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    PlaceShortcuts(target_);
    EXPECT_TRUE(fs::is_regular_file(home_ / "Arbeitsfläche" / kEntryFileName));
    EXPECT_TRUE(fs::is_empty(home_ / "Desktop"));
}

TEST_F(Shortcuts, MissingApplicationsFolderIsMadeForItsOwnerOnly) {
    // Under the default data home below HOME, and under an XDG_DATA_HOME that exists.
    environment_.Unset("XDG_DATA_HOME");
    PlaceShortcuts(target_);
    EXPECT_TRUE(
        fs::is_regular_file(home_ / ".local/share/applications" / kApplicationEntryFileName));
    for (const char* made : {".local", ".local/share", ".local/share/applications"}) {
        EXPECT_EQ(ModeOf(home_ / made), 0700u) << made;
    }
    EXPECT_EQ(ModeOf(home_), 0755u);

    const fs::path dataHome = scratch_.Path() / "data";
    fs::create_directories(dataHome);
    fs::permissions(dataHome, static_cast<fs::perms>(0755));
    environment_.Set("XDG_DATA_HOME", dataHome.string());
    PlaceShortcuts(target_);
    EXPECT_TRUE(fs::is_regular_file(ApplicationEntry()));
    EXPECT_EQ(ModeOf(dataHome / "applications"), 0700u);
    EXPECT_EQ(ModeOf(dataHome), 0755u);
}

TEST_F(Shortcuts, ExistingFilesAreReplacedAndNothingElseIsLeft) {
    fs::create_directories(home_ / "Desktop");
    fs::create_directories(ApplicationEntry().parent_path());
    WriteWholeFile(DesktopEntry(), "old launcher");
    fs::permissions(DesktopEntry(), static_cast<fs::perms>(0444));
    // A symbolic link is followed: the link stays, and the file it points to is replaced.
    const fs::path elsewhere = scratch_.Path() / "elsewhere" / "vantrel.desktop";
    fs::create_directories(elsewhere.parent_path());
    WriteWholeFile(elsewhere, "kept elsewhere");
    fs::create_symlink(elsewhere, ApplicationEntry());

    PlaceShortcuts(target_);

    EXPECT_EQ(KeysOf(DesktopEntry())["Type"], "Application");
    EXPECT_EQ(ModeOf(DesktopEntry()), 0755u);
    EXPECT_TRUE(fs::is_symlink(ApplicationEntry()));
    EXPECT_EQ(KeysOf(elsewhere)["Type"], "Application");
    EXPECT_EQ(ModeOf(elsewhere), 0644u);
    EXPECT_EQ(NamesIn(home_ / "Desktop"), std::vector<std::string>{kEntryFileName});
    // Besides the entry, only the folder's MIME cache (made by the desktop's own tool).
    auto names = NamesIn(ApplicationEntry().parent_path());
    std::erase(names, std::string(kMimeCacheName));
    EXPECT_EQ(names, std::vector<std::string>{kApplicationEntryFileName});
    EXPECT_EQ(NamesIn(elsewhere.parent_path()), std::vector<std::string>{"vantrel.desktop"});
}

// Desktop environments read an applications folder's file types from its MIME cache; without
// one the user's entry, which stands in for the installed one, would hide its "Open With".
TEST_F(Shortcuts, TheApplicationsFolderCacheOffersTheEntryForPerlScripts) {
    if (!FindProgram("update-desktop-database")) {
        GTEST_SKIP() << "update-desktop-database (desktop-file-utils) is not installed";
    }
    PlaceShortcuts(target_);
    const std::string cache = ReadWholeFile(ApplicationEntry().parent_path() / kMimeCacheName);
    for (const char* type : {"application/x-perl=", "text/x-perl="}) {
        EXPECT_NE(cache.find(type + kApplicationEntryFileName + ";"), std::string::npos) << cache;
    }
}

// A start killed while it saved the entries may leave a hidden temporary beside one; the next
// save removes it when its writer is gone (Linux hands out no process id above 2^22), and
// leaves one whose writer still runs.
TEST_F(Shortcuts, SavingRemovesTheTemporariesOfAKilledSave) {
    fs::create_directories(home_ / "Desktop");
    const std::string ofGoneWriter = "." + kEntryFileName + ".2147483646.0.tmp";
    const std::string ofRunningWriter =
        "." + kEntryFileName + "." + std::to_string(::getpid()) + ".0.tmp";
    WriteWholeFile(home_ / "Desktop" / ofGoneWriter, "[Desktop Entry]\nTy");
    WriteWholeFile(home_ / "Desktop" / ofRunningWriter, "[Desktop Entry]\nTy");
    PlaceShortcuts(target_);
    EXPECT_EQ(NamesIn(home_ / "Desktop"),
              (std::vector<std::string>{ofRunningWriter, kEntryFileName}));
}

TEST_F(Shortcuts, DescriptionAndWorkingFolderWhenGiven) {
    const fs::path link = scratch_.Path() / "x.desktop";
    ASSERT_TRUE(SaveShortcut(target_, link.string(), " checks Perl\\ ", "/srv/my scripts"));
    Keys keys = KeysOf(link);
    EXPECT_EQ(UnescapeString(keys["Comment"]), " checks Perl\\ ");
    EXPECT_EQ(UnescapeString(keys["Path"]), "/srv/my scripts");
}

TEST_F(Shortcuts, IconIsThePictureBesideTheProgramWhenThereIsOne) {
    const fs::path link = scratch_.Path() / "x.desktop";
    const fs::path folder = fs::path(target_).parent_path();
    fs::create_directories(folder);
    ASSERT_TRUE(SaveShortcut(target_, link.string(), "", ""));
    EXPECT_EQ(KeysOf(link)["Icon"], "vantrel");

    WriteWholeFile(folder / "vantrel.png", "picture");
    ASSERT_TRUE(SaveShortcut(target_, link.string(), "", ""));
    EXPECT_EQ(UnescapeString(KeysOf(link)["Icon"]), (folder / "vantrel.png").string());

    // Not taken from the current folder for a target without one.
    ASSERT_TRUE(SaveShortcut("vantrel", link.string(), "", ""));
    EXPECT_EQ(KeysOf(link)["Icon"], "vantrel");
}

TEST_F(Shortcuts, FailuresReturnFalseAndLeaveNothingBehind) {
    const fs::path scratch = scratch_.Path();
    const struct {
        const char* name;
        std::function<fs::path()> prepare; // makes the situation, returns the link path
    } cases[] = {
        {"folder is a regular file",
         [&] {
             WriteWholeFile(scratch / "plain", "x");
             return scratch / "plain" / kEntryFileName;
         }},
        {"link path is a folder",
         [&] {
             fs::create_directories(scratch / "taken" / kEntryFileName / "inside");
             return scratch / "taken" / kEntryFileName;
         }},
        {"desktop folder missing, and not made",
         [&] { return home_ / "Desktop" / kEntryFileName; }},
        {"applications folder cannot be made",
         [&] {
             WriteWholeFile(scratch / "data", "x");
             return scratch / "data" / "applications" / kEntryFileName;
         }},
        {"no file name", [&] { return scratch / "folder/"; }},
        {"empty path", [&] { return fs::path(); }},
    };
    for (const auto& c : cases) {
        const fs::path link = c.prepare();
        const auto before = NamesIn(scratch);
        EXPECT_FALSE(SaveShortcut(target_, link.string(), "", "")) << c.name;
        EXPECT_EQ(NamesIn(scratch), before) << c.name;
        if (fs::is_directory(link.parent_path())) {
            EXPECT_FALSE(fs::is_regular_file(link)) << c.name;
        }
    }
    EXPECT_EQ(NamesIn(scratch / "taken"), std::vector<std::string>{kEntryFileName});
    EXPECT_FALSE(fs::exists(home_ / "Desktop"));
}

// Root may write anywhere, so when the tests run as root the save is tried by a child that
// has given up its privileges for those of "nobody".
TEST_F(Shortcuts, UnwritableFoldersFailForAnOrdinaryUser) {
    fs::create_directories(home_ / "Desktop");
    // Read-only too, for a test run by an ordinary user, who owns them.
    fs::permissions(home_ / "Desktop", static_cast<fs::perms>(0555));
    fs::permissions(scratch_.Path(), static_cast<fs::perms>(0555));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            ::_exit(2);
        }
        const bool desktopSaved = SaveShortcut(
            target_, *ShellFolderPath(ShellFolder::Desktop) + LinkFileSuffix(), "", "");
        // The data home would have to be made inside the scratch folder, which is not theirs.
        const bool applicationSaved =
            SaveShortcut(target_, *ShellFolderPath(ShellFolder::SendTo) + LinkFileSuffix(), "", "");
        ::_exit(desktopSaved || applicationSaved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(scratch_.Path(), static_cast<fs::perms>(0755));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become nobody; 1: a shortcut was saved";
    EXPECT_TRUE(fs::is_empty(home_ / "Desktop"));
    EXPECT_FALSE(fs::exists(scratch_.Path() / "data"));
}

std::vector<std::string> SplitAtNul(const std::string& output) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < output.size();) {
        const auto end = output.find('\0', start);
        parts.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The helper copied to `folder` as the program the shortcuts start.
class ShortcutsToHelper : public Shortcuts {
protected:
    fs::path InstallHelper(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path target = folder / "vantrel helper";
        fs::copy_file(VANTREL_SHELL_HELPER, target);
        return target;
    }

    // What the helper reports when started as `target` on `file`: its own path, the settings
    // base path, then its arguments.
    static std::vector<std::string> Expected(const fs::path& target, const std::string& file) {
        return {target.string(), (target.parent_path() / "Vantrel").string(), target.string(),
                file};
    }

    const std::vector<std::string> files_ = {(scratch_.Path() / "my scripts" / "a b.pl").string(),
                                             (scratch_.Path() / "c  $d.pl").string()};
};

// The Exec line, read back by the format's rules, really starts the program on files with
// blanks, from a folder whose name holds every character the rules make special.
TEST_F(ShortcutsToHelper, ExecLineStartsTheProgramOnTheGivenFiles) {
    const fs::path target =
        InstallHelper(scratch_.Path() / R"(my "tools" $HOME `id` back\slash 100%F it's;)");
    fs::create_directories(home_ / "Desktop");
    PlaceShortcuts(target.string());

    for (const auto& entry : {DesktopEntry(), ApplicationEntry()}) {
        SCOPED_TRACE(entry.string());
        const auto exec = UnescapeString(KeysOf(entry)["Exec"]);
        ASSERT_TRUE(exec);
        const auto arguments = ExecArguments(*exec, files_);
        ASSERT_TRUE(arguments) << *exec;
        const auto run = RunProgram(arguments->front(), *arguments, scratch_.Path());
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(SplitAtNul(run.output), Expected(target, files_[0]));
    }
}

// The same through a desktop environment's own launcher where one is installed. GLib looks for
// the program before it expands %%, so this folder name has no percent sign.
TEST_F(ShortcutsToHelper, GioLaunchStartsTheProgramOnTheGivenFiles) {
    const auto gio = FindProgram("gio");
    if (!gio) {
        GTEST_SKIP() << "gio (GLib's command-line tool) is not installed";
    }
    const fs::path target =
        InstallHelper(scratch_.Path() / R"(my "tools" $HOME `id` back\slash it's;)");
    PlaceShortcuts(target.string());
    std::vector<std::string> arguments = {gio->string(), "launch", ApplicationEntry().string()};
    arguments.insert(arguments.end(), files_.begin(), files_.end());
    const auto run = RunProgram(gio->string(), arguments, scratch_.Path());
    ASSERT_EQ(run.exitCode, 0);
    // One start for each file, never one start on both (their names joined would name no file).
    auto first = Expected(target, files_[0]);
    auto second = Expected(target, files_[1]);
    const auto reported = SplitAtNul(run.output);
    first.insert(first.end(), second.begin(), second.end());
    second.insert(second.end(), first.begin(), first.begin() + 4);
    EXPECT_TRUE(reported == first || reported == second) << ::testing::PrintToString(reported);
}

} // namespace
} // namespace vantrel::platform

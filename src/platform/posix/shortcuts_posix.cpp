// Shortcuts on Linux are freedesktop.org desktop entries: a launcher on the desktop, and an
// application entry in the user's applications folder through which the file manager offers
// the program for Perl scripts.
#include "platform/shortcuts.hpp"

#include "platform/files.hpp"

#include "build_config.hpp"
#include "core/desktop_entry.hpp"
#include "platform/paths.hpp"
#include "platform/posix/child_process.hpp"
#include "platform/posix/file_replace.hpp"
#include "platform/posix/unique_fd.hpp"
#include "platform/posix/xdg_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

namespace vantrel::platform {
namespace {

constexpr const char* kDesktopEntryExtension = ".desktop";
constexpr const char* kIconFileName = "vantrel.png";
constexpr const char* kIconName = "vantrel";
// Perl scripts as the shared MIME database names them, and by their older name.
constexpr const char* kPerlMimeTypes[] = {"application/x-perl", "text/x-perl"};

// Folders made on the way to the applications folder are their owner's alone, as the
// base-directory rules ask; launchers are executable, since file managers start no others.
constexpr mode_t kCreatedFolderMode = 0700;
constexpr mode_t kLauncherMode = 0755;
constexpr mode_t kApplicationEntryMode = 0644;

bool Exists(const std::string& path, mode_t type) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

std::string ReadFileOrNothing(const std::string& path) {
    return ReadWholeFile(path).value_or(std::string());
}

// xdg-user-dirs points a folder it has switched off at the home folder itself; a launcher is
// not put there.
std::optional<std::string> DesktopFolder() {
    const auto home = posix::HomeFolder();
    const auto configHome = posix::ConfigHome();
    if (!home || !configHome) {
        return std::nullopt;
    }
    const auto named = posix::UserDirFromText(ReadFileOrNothing(*configHome + "/user-dirs.dirs"),
                                              "DESKTOP", *home);
    const std::string desktop = named.value_or((*home == "/" ? "" : *home) + "/Desktop");
    if (desktop == *home || !Exists(desktop, S_IFDIR)) {
        return std::nullopt;
    }
    return desktop;
}

std::optional<std::string> ApplicationsFolder() {
    const auto dataHome = posix::DataHome();
    if (!dataHome) {
        return std::nullopt;
    }
    return (*dataHome == "/" ? "" : *dataHome) + "/applications";
}

bool SameFolder(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    return fs::path(a + "/").lexically_normal() == fs::path(b + "/").lexically_normal();
}

// The program's own picture when it lies beside the program, else its name in the icon theme.
std::string IconFor(const std::string& target) {
    const std::string folder = FolderOfPath(target);
    if (folder.starts_with('/') && Exists(folder + kIconFileName, S_IFREG)) {
        return folder + kIconFileName;
    }
    return kIconName;
}

// Desktop environments find the file types of the entries in a folder through that folder's
// MIME cache: without one, an entry of the user's that stands in for the installed one would
// hide its "Open With" offer. The freedesktop tool rebuilds it; where it is missing, nothing
// is done.
void RefreshMimeCache(const std::string& folder) {
    const posix::UniqueFd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!nothing) {
        return;
    }
    posix::ChildProcess tool = posix::ChildProcess::Spawn(
        {"update-desktop-database", "-q", folder}, nothing.Get(), nothing.Get(), nothing.Get());
    tool.Wait();
}

} // namespace

std::optional<std::string> ShellFolderPath(ShellFolder folder) {
    try {
        return folder == ShellFolder::Desktop ? DesktopFolder() : ApplicationsFolder();
    } catch (...) {
        // Out of memory: no folder is found.
        return std::nullopt;
    }
}

std::string LinkFileSuffix() {
    return std::string("/") + kShortcutName + kDesktopEntryExtension;
}

bool SaveShortcut(const std::string& target, const std::string& linkPath,
                  const std::string& description, const std::string& workingDirectory) {
    try {
        const auto applications = ApplicationsFolder();
        const bool isApplicationEntry =
            applications && SameFolder(FolderOfPath(linkPath), *applications);

        core::DesktopEntry entry;
        entry.name = kShortcutName;
        entry.comment = description;
        entry.program = target;
        entry.icon = IconFor(target);
        entry.workingDirectory = workingDirectory;
        if (isApplicationEntry) {
            entry.mimeTypes.assign(std::begin(kPerlMimeTypes), std::end(kPerlMimeTypes));
            if (!posix::MakeFolders(*applications, kCreatedFolderMode)) {
                return false;
            }
        }
        // The application entry carries the installed entry's file id, so that it stands in
        // for that one: the program is then listed once, in the menu and under "Open With".
        const std::string path = isApplicationEntry ? *applications + "/" + config::kApplicationId +
                                                          kDesktopEntryExtension
                                                    : linkPath;
        const bool saved =
            posix::ReplaceFile(path, core::DesktopEntryText(entry),
                               isApplicationEntry ? kApplicationEntryMode : kLauncherMode);
        if (saved && isApplicationEntry) {
            RefreshMimeCache(*applications);
        }
        return saved;
    } catch (...) {
        // Only running out of memory can land here; the caller is told the save failed.
        return false;
    }
}

} // namespace vantrel::platform

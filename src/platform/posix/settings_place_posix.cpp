// The settings file on Linux: beside the program, or for an installed program under
// $XDG_CONFIG_HOME/vantrel (by default ~/.config/vantrel). A program is installed when it was
// built so, or when it runs from the folder its build installs programs into (/usr/bin for the
// package); a build folder or a copied folder is never one. Whether the program's folder can
// be written plays no part: root can write into /usr/bin, and must not.
#include "platform/settings_place.hpp"

#include "build_config.hpp"

#include "platform/paths.hpp"
#include "platform/posix/file_replace.hpp"
#include "platform/posix/xdg_folders.hpp"

#include <sys/stat.h>

#include <string_view>

namespace vantrel::platform {
namespace {

constexpr const char* kSettingsBaseName = "Vantrel";
constexpr const char* kUserFolderName = "vantrel";
// Folders made under the user's settings folder are the user's alone.
constexpr mode_t kCreatedFolderMode = 0700;

// Whether `folder` (with its trailing '/') is one of `folders`, separated by ';' and written
// with or without a trailing '/'.
bool InstalledProgramFolder(const std::string& folder, std::string_view folders) {
    while (!folders.empty()) {
        const std::size_t end = folders.find(';');
        std::string entry(folders.substr(0, end));
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        if (!entry.empty() && !entry.ends_with('/')) {
            entry += '/';
        }
        if (!entry.empty() && entry == folder) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string SettingsBasePath(const std::string& programFile, ProgramLayout layout) {
    if (layout == ProgramLayout::Installed) {
        if (const auto configHome = posix::ConfigHome()) {
            const std::string folder =
                (*configHome == "/" ? "" : *configHome) + "/" + kUserFolderName;
            // A folder that cannot be made shows itself when the settings are stored.
            posix::MakeFolders(folder, kCreatedFolderMode);
            return folder + "/" + kSettingsBaseName;
        }
    }
    return FolderOfPath(programFile) + kSettingsBaseName;
}

std::string SettingsBasePath(const std::string& programFile) {
    const bool installed =
        config::kInstalledLayout ||
        InstalledProgramFolder(FolderOfPath(programFile), config::kInstalledProgramFolders);
    return SettingsBasePath(programFile,
                            installed ? ProgramLayout::Installed : ProgramLayout::Portable);
}

} // namespace vantrel::platform

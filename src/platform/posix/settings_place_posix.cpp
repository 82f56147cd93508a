// The settings file on Linux: beside the program, or for an installed program under
// $XDG_CONFIG_HOME/vantrel (by default ~/.config/vantrel). A program is installed when it was
// built so, or when the install's desktop entry lies where the install puts it, seen from the
// program's folder (/usr/bin/../share/applications/... for the package); a build folder or a
// copied folder has none. Whether the program's folder can be written plays no part: root can
// write into /usr/bin, and must not.
#include "platform/settings_place.hpp"

#include "build_config.hpp"

#include "platform/paths.hpp"
#include "platform/posix/file_replace.hpp"
#include "platform/posix/xdg_folders.hpp"

#include <sys/stat.h>

namespace vantrel::platform {
namespace {

constexpr const char* kSettingsBaseName = "Vantrel";
constexpr const char* kUserFolderName = "vantrel";
// Folders made under the user's settings folder are the user's alone.
constexpr mode_t kCreatedFolderMode = 0700;

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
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
    const std::string folder = FolderOfPath(programFile);
    const bool installed =
        config::kInstalledLayout ||
        (!folder.empty() && IsRegularFile(folder + config::kInstalledEntryFromProgramFolder));
    return SettingsBasePath(programFile,
                            installed ? ProgramLayout::Installed : ProgramLayout::Portable);
}

} // namespace vantrel::platform

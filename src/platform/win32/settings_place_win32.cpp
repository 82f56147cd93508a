// The settings file on Windows: beside the program while the program's folder can be written,
// else under %APPDATA%\Vantrel (a program under Program Files, which only an administrator may
// write).
#include "platform/settings_place.hpp"

#include "build_config.hpp"

#include "platform/paths.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <optional>

namespace vantrel::platform {
namespace {

constexpr const char* kSettingsBaseName = "Vantrel";
constexpr const char* kUserFolderName = "Vantrel";

// Whether a new file can be made in `folder` (with its trailing separator): the access rules
// decide, not the read-only attribute, which Windows ignores on folders. The trial file is
// new, unique to this process, and goes when its handle is closed.
bool FolderCanBeWritten(const std::string& folder) {
    const std::wstring trial = win32::WideFromUtf8(folder) + L"~vantrel-write-trial-" +
                               std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const win32::UniqueHandle file(::CreateFileW(
        trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file);
}

// The user's roaming application-data folder, without a trailing separator.
std::optional<std::string> RoamingAppData() {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    std::optional<std::string> folder;
    if (SUCCEEDED(result) && path != nullptr)
        folder = win32::Utf8FromWide(path);
    ::CoTaskMemFree(path); // also when the call failed, as its contract asks
    return folder;
}

} // namespace

std::string SettingsBasePath(const std::string& programFile, ProgramLayout layout) {
    const std::string programFolder = FolderOfPath(programFile);
    if (layout == ProgramLayout::Portable && FolderCanBeWritten(programFolder))
        return programFolder + kSettingsBaseName;
    if (const auto appData = RoamingAppData()) {
        const std::string folder = *appData + "\\" + kUserFolderName;
        // A folder that cannot be made shows itself when the settings are stored.
        ::CreateDirectoryW(win32::WideFromUtf8(folder).c_str(), nullptr);
        return folder + "\\" + kSettingsBaseName;
    }
    return programFolder + kSettingsBaseName;
}

std::string SettingsBasePath(const std::string& programFile) {
    return SettingsBasePath(programFile, config::kInstalledLayout ? ProgramLayout::Installed
                                                                  : ProgramLayout::Portable);
}

} // namespace vantrel::platform

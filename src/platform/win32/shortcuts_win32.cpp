// Shortcuts on Windows are the shell's link files, written by the shell's link object through
// COM. The calling thread must be in a COM apartment.
//
// Limits: the target, the description, the working folder and the link file's path are each
// at most kMaxTextUnits UTF-16 units, counted as the link object takes them; a longer text,
// or one that holds a NUL (the system would take only what comes before it), makes
// SaveShortcut fail before the link object is made.
#include "platform/shortcuts.hpp"

// The window classes before the system's declarations (see toolkit_win32_system.hpp).
#include "platform/win32/window_handle.hpp"

#include "platform/win32/com_ptr.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <shlobj.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace vantrel::platform {
namespace {

using win32::ComPtr;
using win32::WideFromUtf8;

constexpr std::size_t kMaxTextUnits = MAX_PATH;
constexpr const char* kLinkExtension = ".lnk";

bool HoldsNul(std::wstring_view text) {
    return text.find(L'\0') != std::wstring_view::npos;
}

// The window the shell may put its boxes over: the program's main window once it is made.
HWND OwnerWindow() {
    return win32::WindowHandleOf(Application->MainForm);
}

} // namespace

std::optional<std::string> ShellFolderPath(ShellFolder folder) {
    try {
        const int identifier = folder == ShellFolder::Desktop ? CSIDL_DESKTOP : CSIDL_SENDTO;
        std::wstring path(MAX_PATH + 1, L'\0');
        if (!::SHGetSpecialFolderPathW(OwnerWindow(), path.data(), identifier, FALSE)) {
            return std::nullopt;
        }
        path.resize(path.find(L'\0'));
        return win32::Utf8FromWide(path);
    } catch (...) {
        // Out of memory: no folder is found.
        return std::nullopt;
    }
}

std::string LinkFileSuffix() {
    return std::string("\\") + kShortcutName + kLinkExtension;
}

bool SaveShortcut(const std::string& target, const std::string& linkPath,
                  const std::string& description, const std::string& workingDirectory) {
    try {
        const std::wstring wideTarget = WideFromUtf8(target);
        const std::wstring wideDescription = WideFromUtf8(description);
        const std::wstring wideWorkingDirectory = WideFromUtf8(workingDirectory);
        const std::wstring wideLinkPath = WideFromUtf8(linkPath);
        for (const std::wstring* text :
             {&wideTarget, &wideDescription, &wideWorkingDirectory, &wideLinkPath}) {
            if (text->size() > kMaxTextUnits || HoldsNul(*text)) {
                return false;
            }
        }

        ComPtr<IShellLinkW> link;
        if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link.PutVoid()))) {
            return false;
        }
        ComPtr<IPersistFile> file;
        if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
            FAILED(link->SetPath(wideTarget.c_str())) ||
            FAILED(link->SetDescription(wideDescription.c_str()))) {
            return false;
        }
        if (!workingDirectory.empty() &&
            FAILED(link->SetWorkingDirectory(wideWorkingDirectory.c_str()))) {
            return false;
        }
        return SUCCEEDED(file->Save(wideLinkPath.c_str(), TRUE));
    } catch (...) {
        // A text the conversion cannot take, or no memory for it: nothing was saved.
        return false;
    }
}

} // namespace vantrel::platform

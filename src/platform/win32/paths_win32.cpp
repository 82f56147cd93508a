// Windows takes either slash as a separator.
#include "platform/paths.hpp"

#include "core/paths.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <string>

namespace vantrel::platform {

std::string FolderOfPath(const std::string& path) {
    return core::FolderOf(path, core::kWindowsPathSeparators);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    const std::wstring wide = win32::WideFromUtf8(path);
    // Given no buffer, the call returns the size with the closing NUL; the second returns the
    // length without it: 5, then 4 for "C:\a".
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    std::wstring full(needed, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // A result of `needed` or more means the path no longer fits, as when the current folder
    // changed between the calls.
    if (written == 0 || written >= needed)
        return path;
    full.resize(written);
    return win32::Utf8FromWide(full);
}

} // namespace vantrel::platform

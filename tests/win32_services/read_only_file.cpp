/*
 * Sets the read-only attribute, then tries to open the file for writing, because the attribute
 * alone does not show that writes are refused.
 */
#include "read_only_file.hpp"

#include "platform/win32/wide_text.hpp"

#include <windows.h>

namespace vantrel::testing {

bool MakeReadOnly(const std::string& path) {
    const std::wstring native = platform::win32::WideFromUtf8(path);
    if (!::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    const HANDLE file = ::CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Any failed open counts as refused, whatever its cause.
        return true;
    }
    ::CloseHandle(file);
    return false;
}

} // namespace vantrel::testing

/*
 * Tests a path by its attributes and reads a disk file whole, passing UTF-8 paths to the system as
 * UTF-16.
 */
#include "platform/files.hpp"

#include <windows.h>

#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    win32::UniqueHandle file(::CreateFileW(win32::WideFromUtf8(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A device or pipe can open too, but its reads might block or never end.
    if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            return std::nullopt;
        // A successful read of nothing marks the end: 70,000 bytes arrive as 65,536, 4,464, then
        // 0. An empty file gives an empty string, not nullopt.
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

} // namespace vantrel::platform

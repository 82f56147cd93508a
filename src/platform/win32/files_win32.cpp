/*
 * Answers three questions about a path through Win32 calls: whether it is a plain file, what bytes
 * it holds, and which stamp identifies its present state. The functions taking UTF-8 widen the
 * path first; TryFileStampOf takes it wide already, and the file watch also calls it from its own
 * thread. No state is kept between calls.
 */
#include "platform/files.hpp"

#include <windows.h>

#include <cstdint>

#include "platform/win32/files_win32.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

namespace win32 {
namespace {

// The cast must come before the shift, since a 32-bit DWORD cannot be shifted by 32: high 1 and
// low 2 give 0x100000002.
std::uint64_t Join(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

} // namespace

// Reading a file's attributes conflicts with no other opening's sharing, so a file held open
// by its writer is still told about.
std::optional<core::FileStamp> TryFileStampOf(const std::wstring& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets the call open folders too, so a folder gets a stamp that
    // exists.
    const UniqueHandle handle(::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        const DWORD error = ::GetLastError();
        // Only these two errors count as absence; after any other, WatchThread retries before it
        // reports Gone.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return core::FileStamp{};
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle.Get(), &information))
        return std::nullopt;
    return core::FileStamp{
        true, Join(information.nFileSizeHigh, information.nFileSizeLow),
        static_cast<std::int64_t>(Join(information.ftLastWriteTime.dwHighDateTime,
                                       information.ftLastWriteTime.dwLowDateTime)),
        information.dwVolumeSerialNumber,
        Join(information.nFileIndexHigh, information.nFileIndexLow)};
}

} // namespace win32

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    win32::UniqueHandle file(::CreateFileW(win32::WideFromUtf8(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            return std::nullopt;
        // A successful read of zero bytes is the end, so an empty file gives an empty string, not
        // nullopt.
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
    }
}

core::FileStamp FileStampOf(const std::string& path) {
    if (path.empty())
        return {};
    // Here a file that could not be queried looks the same as a missing one.
    return win32::TryFileStampOf(win32::WideFromUtf8(path)).value_or(core::FileStamp{});
}

} // namespace vantrel::platform

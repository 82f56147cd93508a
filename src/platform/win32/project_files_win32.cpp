// The project rules' questions answered by the Windows calls: UTF-8 paths become UTF-16 at
// each call.
#include "platform/project_files.hpp"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

namespace {

using UniqueFind = win32::UniqueObject<HANDLE, &::FindClose, &win32::IsKernelHandle>;

DWORD Attributes(const std::string& path) {
    return ::GetFileAttributesW(win32::WideFromUtf8(path).c_str());
}

// Holds no state: each question goes to the system afresh, so two answers about one path can
// differ if the disk changes between them.
class Win32ProjectFiles final : public core::ProjectFiles {
public:
    bool IsFolder(const std::string& path) const override {
        const DWORD attributes = Attributes(path);
        // The failure value has all its bits set, the directory bit among them, so it is ruled out
        // first; otherwise a missing path would count as a folder.
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    bool IsFile(const std::string& path) const override {
        const DWORD attributes = Attributes(path);
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    }

    // Gives at most `maxBytes` from the start of the file, and fewer when the file is shorter; an
    // empty file gives an empty string, while a failed open or read gives nullopt.
    std::optional<std::string> Head(const std::string& path, std::size_t maxBytes) const override {
        win32::UniqueHandle file(
            ::CreateFileW(win32::WideFromUtf8(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only a file on a disk: a pipe or a device could keep a read waiting.
        if (!file || ::GetFileType(file.Get()) != FILE_TYPE_DISK)
            return std::nullopt;
        std::string bytes(maxBytes, '\0');
        std::size_t filled = 0;
        while (filled < maxBytes) {
            // ReadFile counts in a DWORD, so each read asks for at most 1 MiB: a `maxBytes` of
            // 2,500,000 takes reads of 1,048,576, 1,048,576 and 402,848 bytes.
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(maxBytes - filled, 1 << 20));
            DWORD got = 0;
            if (!::ReadFile(file.Get(), bytes.data() + filled, want, &got, nullptr))
                return std::nullopt;
            // A read that succeeds with no bytes is the end of the file.
            if (got == 0)
                break;
            filled += got;
        }
        bytes.resize(filled);
        return bytes;
    }

    std::optional<std::vector<core::FolderEntry>>
    ListFolder(const std::string& path) const override {
        WIN32_FIND_DATAW found{};
        const std::wstring pattern = win32::WideFromUtf8(path) + L"\\*";
        // This call already fills `found` with the first entry, so the loop below handles an entry
        // before it asks for the next.
        UniqueFind find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0));
        if (!find)
            return std::nullopt;
        std::vector<core::FolderEntry> entries;
        do {
            const std::wstring_view name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            // A junction or a link is not entered: it could lead back up the tree.
            const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                                  (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
            // A link to a folder is still listed, but with `isFolder` false.
            entries.push_back({win32::Utf8FromWide(name), isFolder});
        } while (::FindNextFileW(find.Get(), &found));
        return entries;
    }
};

// An unset variable and an empty one both give nullopt.
std::optional<std::string> EnvironmentValue(const wchar_t* name) {
    // With no buffer the size returned counts the closing NUL, but the second call's length does
    // not: an eight-unit value gives 9, then 8. A length that reaches `size` means the value grew
    // between the two calls.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size)
        return std::nullopt;
    value.resize(length);
    return win32::Utf8FromWide(value);
}

} // namespace

const core::ProjectFiles& ProjectFileSystem() {
    static const Win32ProjectFiles files;
    return files;
}

const core::PathStyle& SystemPathStyle() {
    return core::kWindowsPathStyle;
}

// The profile folder the shell knows comes first; USERPROFILE is read only when the shell gives
// none or an empty path.
std::optional<std::string> UserHomeFolder() {
    PWSTR path = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &path);
    std::optional<std::string> home;
    if (SUCCEEDED(result) && path != nullptr && path[0] != L'\0')
        home = win32::Utf8FromWide(path);
    ::CoTaskMemFree(path);
    if (!home)
        home = EnvironmentValue(L"USERPROFILE");
    return home;
}

std::string EnvironmentPerl5Lib() {
    return EnvironmentValue(L"PERL5LIB").value_or(std::string());
}

} // namespace vantrel::platform

/*
 * Gives a test a folder of its own on disk and reads and writes whole files there. The constructor
 * claims the folder, Path and File hand out UTF-8 paths inside it, and the free functions turn
 * such paths into UTF-16 before they touch the disk. The destructor lifts read-only marks, such as
 * those MakeReadOnly sets, before it removes the folder.
 */
#include "temp_folder.hpp"

#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace vantrel::testing {

namespace fs = std::filesystem;
using platform::win32::Utf8FromWide;
using platform::win32::WideFromUtf8;

// Process numbers come round again from run to run: a name is taken only when no folder has
// it yet.
TempFolder::TempFolder() {
    static int counter = 0;
    const std::string prefix = "vantrel-test-" + std::to_string(::GetCurrentProcessId()) + "-";
    // create_directory returns false for a folder that is already there, so with
    // "vantrel-test-40-0" left over the loop goes on to "vantrel-test-40-1".
    do {
        path_ = fs::temp_directory_path() / (prefix + std::to_string(counter++));
    } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Read-only files first become writable again, or they would stay.
    for (fs::recursive_directory_iterator entry(path_, error), end; !error && entry != end;
         entry.increment(error)) {
        ::SetFileAttributesW(entry->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // Errors go into the error code, so a file that cannot be removed stays behind instead of
    // throwing out of the destructor.
    fs::remove_all(path_, error);
}

std::string TempFolder::Path() const {
    return Utf8FromWide(path_.wstring());
}

std::string TempFolder::File(const std::string& relative) const {
    return Path() + "\\" + relative;
}

fs::path NativePath(const std::string& utf8Path) {
    return fs::path(WideFromUtf8(utf8Path));
}

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    const fs::path native = NativePath(path);
    fs::create_directories(native.parent_path());
    std::ofstream(native, std::ios::binary) << bytes;
}

bool MakeReadOnly(const std::string& path) {
    const std::wstring native = WideFromUtf8(path);
    if (!::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    const HANDLE file = ::CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return true;
    }
    ::CloseHandle(file);
    return false;
}

} // namespace vantrel::testing

#include "platform/program_file.hpp"

#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <string>

namespace vantrel::platform {

namespace {
constexpr std::size_t kFirstBufferSize = MAX_PATH + 1;
// Paths on Windows end at 32767 UTF-16 units; a buffer twice that size leaves no doubt.
constexpr std::size_t kLargestBufferSize = 65536;
} // namespace

// GetModuleFileNameW tells that it cut the path short only by filling the whole buffer (the
// length it reports then equals the buffer's size), so the buffer grows until the path leaves
// room to spare.
std::string ProgramFilePath() {
    std::wstring path(kFirstBufferSize, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            path.resize(length);
            return win32::Utf8FromWide(path);
        }
        if (path.size() >= kLargestBufferSize) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}

} // namespace vantrel::platform

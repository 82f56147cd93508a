/*
 * Reads a shell drop into UTF-8 paths, asking twice for each file: first its length, then its
 * text.
 */
#include "platform/win32/file_drop_win32.hpp"

#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// A drop held until it is finished.
class DropScope {
public:
    explicit DropScope(HDROP drop) : drop_(drop) {}
    ~DropScope() { ::DragFinish(drop_); }
    DropScope(const DropScope&) = delete;
    DropScope& operator=(const DropScope&) = delete;

private:
    HDROP drop_;
};

} // namespace

std::vector<std::string> TakeDroppedFiles(HDROP drop) {
    // Taken before anything that can throw, so a failed allocation still finishes the drop.
    const DropScope scope(drop);
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> files;
    files.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0)
            continue;
        // The length excludes the terminator, which the call also writes: 10 units need room for
        // 11, then shrink to 10.
        std::wstring path(length + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), length + 1));
        if (!path.empty())
            files.push_back(Utf8FromWide(path));
    }
    return files;
}

} // namespace vantrel::platform::win32

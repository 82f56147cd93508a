/*
 * Puts text on the system clipboard as UTF-16. The block is filled before the clipboard is opened
 * and emptied, so a failed allocation or lock leaves the old contents in place. Each failing step
 * throws, and the two guard objects then free the block and close the clipboard.
 */
#include "platform/clipboard.hpp"

#include "platform/win32/toolkit_win32_system.hpp"

#include <cstring>
#include <new>

#include "core/exceptions.hpp"
#include "platform/win32/controls_win32_line_breaks.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::platform {
namespace {

using UniqueGlobal = win32::UniqueObject<HGLOBAL, &::GlobalFree>;

// The clipboard open for as long as the object lives.
class OpenClipboard {
public:
    explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~OpenClipboard() {
        if (open_)
            ::CloseClipboard();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

[[noreturn]] void RefuseCopy() {
    throw Exception("Cannot copy to the clipboard");
}

} // namespace

void CopyTextToClipboard(const std::string& utf8Text) {
    const std::wstring text = win32::ControlTextOfPane(utf8Text);
    // The terminating null is counted, as CF_UNICODETEXT requires: "ab" needs (2 + 1) * 2 = 6
    // bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory)
        throw std::bad_alloc();
    void* copy = ::GlobalLock(memory.Get());
    if (copy == nullptr)
        RefuseCopy();
    std::memcpy(copy, text.c_str(), bytes);
    ::GlobalUnlock(memory.Get());

    // The main window owns what it puts there; without one, the text has no owner.
    const OpenClipboard clipboard(win32::WindowHandleOf(Application->MainForm));
    if (!clipboard || !::EmptyClipboard())
        RefuseCopy();
    if (::SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr)
        RefuseCopy();
    // Only a successful SetClipboardData takes the block over. Until then the guard must free it;
    // after that, freeing it would destroy the clipboard's data.
    memory.Release(); // the system's now
}

} // namespace vantrel::platform

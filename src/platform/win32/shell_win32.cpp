#include "platform/shell.hpp"

// The window classes before the system's declarations (see toolkit_win32_system.hpp).
#include "platform/win32/window_handle.hpp"

#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <shellapi.h>

namespace vantrel::platform {

// The shell reports its own failures; the program does not look at the result. Its boxes
// stand over the owner's window while that is shown; a hidden window would hide them too, so
// they then stand on their own.
void OpenDocument(const TForm* owner, const std::string& address) {
    ::ShellExecuteW(win32::VisibleWindowOf(owner), L"open", win32::WideFromUtf8(address).c_str(),
                    L"", L"", SW_SHOWNORMAL);
}

// The shell opens a file by its path as it stands: no address is made of it.
void OpenFile(const TForm* owner, const std::string& path) {
    OpenDocument(owner, path);
}

} // namespace vantrel::platform

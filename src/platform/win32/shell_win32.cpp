#include "platform/shell.hpp"

#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <shellapi.h>

namespace vantrel::platform {

// The shell reports its own failures; the program does not look at the result.
void OpenDocument(const TForm* /*owner*/, const std::string& address) {
    // No owner window is handed to the shell yet: its boxes then stand on their own.
    const HWND ownerWindow = nullptr;
    ::ShellExecuteW(ownerWindow, L"open", win32::WideFromUtf8(address).c_str(), L"", L"",
                    SW_SHOWNORMAL);
}

} // namespace vantrel::platform

// The system's message box, made to look the same on every language of the system: its
// buttons carry the program's captions, it stands in the middle of the primary display, and
// Escape and its close box may stand for one of its buttons.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <string>
#include <utility>
#include <vector>

namespace vantrel::platform::win32 {

struct BoxLook {
    // Caption of each button, by its identifier (IDYES, IDNO, ...).
    std::vector<std::pair<int, std::wstring>> buttonCaptions;
    // The button that Escape and the close box press; 0 leaves both as the system has them.
    int escapeButton = 0;
};

// MessageBoxW(owner, text, caption, flags) with `look`; returns the pressed button's
// identifier.
int ShowMessageBoxWithLook(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT flags, const BoxLook& look);

} // namespace vantrel::platform::win32

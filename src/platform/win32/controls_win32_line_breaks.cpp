/*
 * Settles line breaks by the pane's rule first, then widens to UTF-16 and expands each "\n".
 */
#include "platform/win32/controls_win32_line_breaks.hpp"

#include "core/pane_text.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {

std::wstring ControlTextOfPane(std::string_view text) {
    const std::wstring lines = WideFromUtf8(core::PaneTextFromBytes(text));
    std::wstring shown;
    // Spare room for one added CR per eight characters: 800 reserve 900; with more breaks the
    // string simply grows.
    shown.reserve(lines.size() + lines.size() / 8);
    for (const wchar_t character : lines) {
        if (character == L'\n')
            shown += L"\r\n";
        else
            shown += character;
    }
    return shown;
}

} // namespace vantrel::platform::win32

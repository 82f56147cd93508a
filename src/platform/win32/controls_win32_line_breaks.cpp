/*
 * Converts text in both directions through core::PaneTextFromBytes, so that "\n" is the one break
 * left when the control's own break is put in.
 */
#include "platform/win32/controls_win32_line_breaks.hpp"

#include "core/pane_text.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {

namespace {

// The pane's text of `text` in UTF-16, every "\n" as `lineBreak`.
std::wstring WideWithBreaks(std::string_view text, std::wstring_view lineBreak) {
    const std::wstring lines = WideFromUtf8(core::PaneTextFromBytes(text));
    std::wstring shown;
    // Leaves room for one added character in eight: 800 characters reserve 900. Text with more
    // breaks still fits, as the string grows by itself.
    shown.reserve(lines.size() + lines.size() / 8);
    for (const wchar_t character : lines) {
        if (character == L'\n')
            shown += lineBreak;
        else
            shown += character;
    }
    return shown;
}

} // namespace

std::wstring ControlTextOfPane(std::string_view text) {
    return WideWithBreaks(text, L"\r\n");
}

std::wstring RichEditTextOfPane(std::string_view text) {
    return WideWithBreaks(text, L"\r");
}

std::string PaneTextOfControl(std::wstring_view text) {
    return core::PaneTextFromBytes(Utf8FromWide(text));
}

} // namespace vantrel::platform::win32

#include "platform/win32/controls_win32_line_breaks.hpp"

namespace vantrel::platform::win32 {
namespace {

std::wstring WithLineBreaks(std::wstring_view text, std::wstring_view lineBreak) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t character = text[i];
        if (character == L'\r' || character == L'\n') {
            if (character == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            result += lineBreak;
        } else {
            result += character;
        }
    }
    return result;
}

} // namespace

std::wstring WithControlLineBreaks(std::wstring_view text) {
    return WithLineBreaks(text, L"\r\n");
}

std::wstring WithProgramLineBreaks(std::wstring_view text) {
    return WithLineBreaks(text, L"\n");
}

} // namespace vantrel::platform::win32

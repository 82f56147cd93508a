// The one font of the program's windows, and measuring text in it.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <memory>
#include <string>

#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::platform::win32 {

// The face every control of the main window takes, at 12 pixels (9 points at 96 DPI) in the
// Japanese character set. Made when the first holder asks for it and released when the last
// holder lets it go: every control keeps one reference.
inline constexpr const wchar_t* kControlFontFace = L"ＭＳ Ｐゴシック";
inline constexpr int kControlFontHeight = -12;

std::shared_ptr<const UniqueFont> ControlFont();
// A font of `face` at the controls' size in the Japanese character set.
UniqueFont MakeControlSizedFont(const wchar_t* face, BYTE pitchAndFamily);

// The size of `text` drawn in `font` by `window`: each line break starts a line, tabs expand,
// '&' is an ordinary character.
SIZE TextExtent(HWND window, HFONT font, const std::wstring& text);

} // namespace vantrel::platform::win32

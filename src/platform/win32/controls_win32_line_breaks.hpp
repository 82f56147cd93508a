// Line breaks between the program's texts ("\n") and a multi-line edit control ("\r\n").
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// Every line break of `text` (CR LF, a lone CR, a lone LF) as CR LF, as the control wants it.
std::wstring WithControlLineBreaks(std::wstring_view text);

// Every line break of a control's `text` (CR LF, a lone CR, a lone LF) as one LF.
std::wstring WithProgramLineBreaks(std::wstring_view text);

} // namespace vantrel::platform::win32

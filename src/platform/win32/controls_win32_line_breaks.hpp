// Texts between the program (UTF-8, line breaks "\n") and a multi-line edit control (UTF-16,
// line breaks CR LF; a rich edit control's own paragraph mark is a CR alone). Which breaks count
// as one is the pane's rule (core::PaneTextFromBytes); CR LF or CR is only how the control wants
// them.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// What the control is given for the program's `text`: the pane's text of it, every "\n" as
// CR LF.
std::wstring ControlTextOfPane(std::string_view text);
// The same with every "\n" as a CR: a rich edit control's text, whose positions then count
// each line break as one character, as the control does.
std::wstring RichEditTextOfPane(std::string_view text);

// The program's text of what the control holds: every line break (CR LF, a lone CR, a lone
// LF) as one "\n".
std::string PaneTextOfControl(std::wstring_view text);

} // namespace vantrel::platform::win32

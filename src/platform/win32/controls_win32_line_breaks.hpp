// Texts from the program (UTF-8, line breaks "\n") to the system's controls and the clipboard
// (UTF-16, line breaks CR LF). Which breaks count as one is the pane's rule
// (core::PaneTextFromBytes); CR LF is only how the system wants them.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// What the system is given for the program's `text`: the pane's text of it, every "\n" as
// CR LF.
std::wstring ControlTextOfPane(std::string_view text);

} // namespace vantrel::platform::win32

// Text conversions at the edge of the system: the program holds UTF-8, the system's wide
// calls take UTF-16, and a child writes bytes in the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// UTF-8 to UTF-16. A byte sequence that is not UTF-8 becomes U+FFFD; NUL characters are kept.
std::wstring WideFromUtf8(std::string_view text);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD; NUL characters are kept.
std::string Utf8FromWide(std::wstring_view text);

// Bytes in the system's ANSI code page (GetACP) to UTF-8.
std::string Utf8FromAnsi(std::string_view bytes);

} // namespace vantrel::platform::win32

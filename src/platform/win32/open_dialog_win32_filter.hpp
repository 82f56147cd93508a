// The open dialog's filter, from the program's notation to the system's.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// "Perl scripts|*.cgi;*.pl" becomes L"Perl scripts\0*.cgi;*.pl\0\0": pairs of a description
// and its patterns, each piece ended by a NUL and the whole by another. A last description
// without patterns offers no file type and is left out; an empty filter gives an empty text
// (no filter at all).
std::wstring SystemFilter(std::string_view filter);

} // namespace vantrel::platform::win32

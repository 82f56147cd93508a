// The open dialog's filter, in the system's notation.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform::win32 {

// Each file type of `filter` (core::FileTypesOfFilter) as the system takes it: "Perl scripts|
// *.cgi;*.pl" becomes L"Perl scripts\0*.cgi;*.pl\0\0", a description and its patterns each
// ended by a NUL and the whole by another. A filter without a file type gives an empty text
// (no filter at all).
std::wstring SystemFilter(std::string_view filter);

} // namespace vantrel::platform::win32

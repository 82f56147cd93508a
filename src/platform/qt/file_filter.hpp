// The open dialog's filter text, as the name filters of a Qt file dialog.
#pragma once

#include <string>
#include <vector>

namespace vantrel::platform::qt {

// Each file type of `filter` (core::FileTypesOfFilter) as Qt writes it: "Perl scripts|*.cgi;*.pl|
// All|*.*" becomes {"Perl scripts (*.cgi *.pl)", "All (*)"}. Patterns are separated by blanks;
// "*.*" means every file, as it does on Windows.
std::vector<std::string> NameFiltersFromFilter(const std::string& filter);

} // namespace vantrel::platform::qt

// The open dialog's filter text, from the program's notation to the name filters of a Qt
// file dialog.
#pragma once

#include <string>
#include <vector>

namespace vantrel::platform::qt {

// "Perl scripts|*.cgi;*.pl|All|*.*" becomes {"Perl scripts (*.cgi *.pl)", "All (*)"}: pairs of
// a description and its patterns, separated by bars; patterns separated by semicolons, blanks
// around them dropped. A pair without a pattern, and a last description without its patterns,
// offer no file type and are left out. "*.*" means every file, as it does on Windows.
std::vector<std::string> NameFiltersFromFilter(const std::string& filter);

} // namespace vantrel::platform::qt

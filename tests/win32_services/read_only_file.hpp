// Read-only files as Windows makes them, for the settings suites.
#pragma once

#include <string>

namespace vantrel::testing {

// Marks the file (a UTF-8 path) read-only; false when the system still lets this program write
// it, as Wine does for the superuser.
bool MakeReadOnly(const std::string& path);

} // namespace vantrel::testing

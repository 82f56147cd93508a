// Asking about a file and reading it whole.
#pragma once

#include <optional>
#include <string>

namespace vantrel::platform {

// Whether `path` (UTF-8) names an existing file that is neither a folder nor a device, a
// pipe or the like (a link counts as what it leads to).
bool IsRegularFile(const std::string& path);

// The bytes of the file `path` (UTF-8); nothing when it cannot be read or is not a regular
// file.
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace vantrel::platform

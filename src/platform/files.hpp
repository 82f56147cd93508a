// Asking about a file and reading it whole.
#pragma once

#include <optional>
#include <string>

#include "core/file_stamp.hpp"

namespace vantrel::platform {

// Whether `path` (UTF-8) names an existing file that is neither a folder nor a device, a
// pipe or the like (a link counts as what it leads to).
bool IsRegularFile(const std::string& path);

// The bytes of the file `path` (UTF-8); nothing when it cannot be read or is not a regular
// file.
std::optional<std::string> ReadWholeFile(const std::string& path);

// What the system reports about the file `path` (UTF-8) now (a link counts as what it leads
// to); a stamp that does not exist when it cannot be reached.
core::FileStamp FileStampOf(const std::string& path);

} // namespace vantrel::platform

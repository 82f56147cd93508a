// Taking the system's paths apart by the system's own separators.
#pragma once

#include <string>

namespace vantrel::platform {

// The folder part of `path` with its trailing separator, by this system's separators; empty
// when `path` has none.
std::string FolderOfPath(const std::string& path);

} // namespace vantrel::platform

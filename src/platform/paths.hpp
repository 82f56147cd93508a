// Taking the system's paths apart by the system's own separators.
#pragma once

#include <string>

namespace vantrel::platform {

// The folder part of `path` with its trailing separator, by this system's separators; empty
// when `path` has none.
std::string FolderOfPath(const std::string& path);

// `path` made absolute from this program's current folder, as the system would read it; a
// path that is absolute already, or one the system cannot make absolute, comes back as it is.
std::string AbsolutePath(const std::string& path);

} // namespace vantrel::platform

// Taking paths apart without asking the system.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// What separates a path's folders: Linux knows only '/' (a '\' is an ordinary character of a
// file name there); Windows takes either.
inline constexpr std::string_view kPosixPathSeparators = "/";
inline constexpr std::string_view kWindowsPathSeparators = "\\/";

// The folder part of `path`: everything up to and including its last separator (any character
// of `separators`), so that a file name can be appended to it as it stands. Empty when `path`
// has no separator.
std::string FolderOf(std::string_view path, std::string_view separators);

} // namespace vantrel::core

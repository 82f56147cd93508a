// Folder arithmetic for the project rules, done on the text of absolute paths.
#pragma once

#include "core/project_files.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::core {

// `folder` without trailing separators, except that a root keeps its own ("/", "C:\",
// "\\server\share" has none to drop). "C:" becomes "C:\".
std::string TrimFolder(std::string_view folder, const PathStyle& style);

// The folder that holds `folder` (trimmed as above); nothing for a root of the file system
// ("/", "C:\", "\\server\share", "\") and for a relative path of one name.
std::optional<std::string> ParentFolder(std::string_view folder, const PathStyle& style);

// `folder` and `name` joined by one separator (none added when `folder` ends in one).
std::string JoinPath(std::string_view folder, std::string_view name, const PathStyle& style);

// `path` as it stands when it is absolute (or `folder` is empty), else below `folder`: a file
// named relative to the folder a program ran in.
std::string PathFrom(std::string_view folder, std::string_view path, const PathStyle& style);

// Whether two folders are the same by their text: separators and trailing separators aside,
// and on Windows without regard to the case of ASCII letters.
bool SameFolder(std::string_view a, std::string_view b, const PathStyle& style);

// The part of `path` below `folder` ("t/basic.t" for "/p/t/basic.t" below "/p"), with the
// system's separators as they stand; nothing when `path` is not below `folder`.
std::optional<std::string> PathBelow(std::string_view path, std::string_view folder,
                                     const PathStyle& style);

} // namespace vantrel::core

// Taking paths apart without asking the system.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// The folder part of `path`: everything up to and including its last separator, '/' or '\',
// so that a file name can be appended to it as it stands. Empty when `path` has no separator.
std::string FolderOf(std::string_view path);

} // namespace vantrel::core

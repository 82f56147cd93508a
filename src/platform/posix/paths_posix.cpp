// Linux separates folders at '/' alone: a backslash is part of a name.
#include "platform/paths.hpp"

#include "core/paths.hpp"

namespace vantrel::platform {

std::string FolderOfPath(const std::string& path) {
    return core::FolderOf(path, core::kPosixPathSeparators);
}

} // namespace vantrel::platform

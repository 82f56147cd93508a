// Windows takes either slash as a separator.
#include "platform/paths.hpp"

#include "core/paths.hpp"

namespace vantrel::platform {

std::string FolderOfPath(const std::string& path) {
    return core::FolderOf(path, core::kWindowsPathSeparators);
}

} // namespace vantrel::platform

/*
 * Cuts a path after its last separator: "/a/b" gives "/a/", and "/a/" comes back whole.
 */
#include "core/paths.hpp"

namespace vantrel::core {

std::string FolderOf(std::string_view path, std::string_view separators) {
    const auto lastSeparator = path.find_last_of(separators);
    if (lastSeparator == std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(0, lastSeparator + 1));
}

} // namespace vantrel::core

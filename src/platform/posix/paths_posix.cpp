// Linux separates folders at '/' alone: a backslash is part of a name.
#include "platform/paths.hpp"

#include "core/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace vantrel::platform {

std::string FolderOfPath(const std::string& path) {
    return core::FolderOf(path, core::kPosixPathSeparators);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return path;
    const std::unique_ptr<char, decltype(&::free)> folder(::getcwd(nullptr, 0), &::free);
    if (!folder)
        return path;
    std::string absolute(folder.get());
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    return absolute + path;
}

} // namespace vantrel::platform

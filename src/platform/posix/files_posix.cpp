/*
 * Tests a path for a regular file, and reads a file whole or not at all.
 */
#include "platform/files.hpp"

#include <sys/stat.h>

#include "platform/posix/regular_file.hpp"

namespace vantrel::platform {

bool IsRegularFile(const std::string& path) {
    // stat follows links: one to a regular file passes, a dangling one fails.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const posix::OpenedFile file = posix::OpenRegularFile(path);
    std::string bytes;
    // A failed read discards any bytes already gathered.
    if (!file.fd || !posix::ReadAll(file.fd.Get(), bytes))
        return std::nullopt;
    return bytes;
}

} // namespace vantrel::platform

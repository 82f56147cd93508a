#include "platform/files.hpp"

#include <sys/stat.h>

#include <cstdint>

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

// A path stat() cannot reach (gone, or a folder on the way that may not be searched) counts
// as missing: nothing of it can be told.
core::FileStamp FileStampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {true, static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                status.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace vantrel::platform

// Opening and reading an existing regular file, for every POSIX service that reads one.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/posix/unique_fd.hpp"

namespace vantrel::platform::posix {

// An existing regular file opened for reading, or why there is none.
struct OpenedFile {
    UniqueFd fd;
    struct stat status {};
    int error = 0; // ENOENT: there is no such file; EINVAL: it is not a regular file
};

// Opens `path` for reading without waiting (a named pipe put where the file should be must
// not hold the program) and refuses what is not a regular file; a link counts as its target.
OpenedFile OpenRegularFile(const std::string& path);

// Reads `fd` to its end into `text`; false when a read failed.
bool ReadAll(int fd, std::string& text);

} // namespace vantrel::platform::posix

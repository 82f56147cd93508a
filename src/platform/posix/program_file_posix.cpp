#include "platform/program_file.hpp"

#include <unistd.h>

#include <string>

namespace vantrel::platform {

// The kernel keeps the path the program's file was loaded from, with every symbolic link
// resolved, behind /proc/self/exe. readlink(2) does not say whether it cut the text short,
// so the buffer grows until the text leaves room to spare.
std::string ProgramFilePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace vantrel::platform

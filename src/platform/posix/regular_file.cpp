/*
 * Opens a path first and checks the type on the open descriptor, so the file checked is the one
 * later read; reading goes chunk by chunk.
 */
#include "platform/posix/regular_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::platform::posix {

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
}

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile file;
    file.fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.fd || ::fstat(file.fd.Get(), &file.status) != 0) {
        // Taken before Reset, whose own calls could overwrite errno.
        file.error = errno;
        file.fd.Reset();
    } else if (!S_ISREG(file.status.st_mode)) {
        file.error = EINVAL;
        file.fd.Reset();
    }
    return file;
}

bool ReadAll(int fd, std::string& text) {
    text.clear();
    std::size_t filled = 0;
    for (;;) {
        // Room for a full chunk is added before each read and trimmed at the end: 100000 bytes may
        // arrive as 65536, 34464, then 0.
        text.resize(filled + kReadChunk);
        const ssize_t got = ::read(fd, text.data() + filled, kReadChunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            text.resize(filled);
            return got == 0;
        }
        filled += static_cast<std::size_t>(got);
    }
}

} // namespace vantrel::platform::posix

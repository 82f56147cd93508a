// The settings-file service on POSIX systems. The file's text is read and edited in memory
// (profile_text); a store writes the whole new text with posix::ReplaceFile, so that the file
// always holds either the old text or the new one, also when the program is killed or the
// system stops half way. A link is followed, and the file keeps its permission bits.
//
// A store killed at the wrong moment may leave a temporary file behind, hidden beside the
// settings file (see file_replace.hpp); it is never read as the settings file. Each read
// first removes those that are stale: the program reads its settings as it starts, so what
// a kill during one run has left goes at the start of the next.
#include "platform/ini_file.hpp"

#include "core/profile_text.hpp"
#include "core/utf8_cut.hpp"
#include "platform/posix/file_replace.hpp"
#include "platform/posix/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>

namespace vantrel::platform {
namespace {

using posix::UniqueFd;

constexpr std::size_t kReadChunk = 64 * 1024;

bool ReadAll(int fd, std::string& text) {
    text.clear();
    std::size_t filled = 0;
    for (;;) {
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

// An existing regular file opened for reading, or why there is none.
struct OpenedFile {
    UniqueFd fd;
    struct stat status {};
    int error = 0; // ENOENT: there is no such file
};

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile file;
    // O_NONBLOCK: opening a named pipe put where the file should be must not hang.
    file.fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.fd || ::fstat(file.fd.Get(), &file.status) != 0) {
        file.error = errno;
        file.fd.Reset();
    } else if (!S_ISREG(file.status.st_mode)) {
        file.error = EINVAL;
        file.fd.Reset();
    }
    return file;
}

std::optional<std::string> ReadFileText(const std::string& path) {
    const OpenedFile file = OpenRegularFile(path);
    std::string text;
    if (!file.fd || !ReadAll(file.fd.Get(), text)) {
        return std::nullopt;
    }
    return text;
}

std::string Limited(std::string_view text) {
    return std::string(core::CutUtf8(text, kMaxProfileValueBytes));
}

// Whether the existing file may be replaced: the user may write it, and it is not marked
// read-only by having no write permission for anyone. Replacing needs only the folder's
// permission, so without this check a rename would slip past a file the user may not
// write; and the superuser, whom permissions do not stop, still respects a file that
// everybody has been denied writing.
bool MayReplace(const std::string& path, const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

std::string ReadProfileString(const std::string& filePath, const std::string& section,
                              const std::string& key, const std::string& defaultValue) {
    posix::RemoveStaleTemporaries(filePath);
    const std::optional<std::string> text = ReadFileText(filePath);
    if (text) {
        if (const auto value = core::profile::FindValue(*text, section, key)) {
            return Limited(*value);
        }
    }
    return Limited(defaultValue);
}

bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (!core::profile::CanStore(section, key, value)) {
        return false;
    }
    const OpenedFile existing = OpenRegularFile(filePath);
    std::string oldText;
    if (existing.fd) {
        if (!MayReplace(filePath, existing.status) || !ReadAll(existing.fd.Get(), oldText)) {
            return false;
        }
    } else if (existing.error != ENOENT) {
        return false;
    }
    return posix::ReplaceFile(filePath, core::profile::SetValue(oldText, section, key, value));
}

} // namespace vantrel::platform

// The settings-file service on POSIX systems. The file's text is read and edited in memory
// (profile_text); a store writes the whole new text to a fresh file beside the old one and
// renames it over the old one, so that the file always holds either the old text or the new
// one, also when the program is killed or the system stops half way.
//
// A killed store may leave its unfinished fresh file behind: a hidden file named
// ".<file name>.<process id>.<number>.tmp" in the same folder. It is never read as the
// settings file and may be deleted at any time.
#include "platform/ini_file.hpp"

#include "core/utf8_cut.hpp"
#include "platform/posix/unique_fd.hpp"
#include "platform/profile_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace vantrel::platform {
namespace {

using posix::UniqueFd;

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kTempNameAttempts = 100;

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

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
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

// The file a store replaces: a symbolic link is followed to its target, so that the link
// stays and the file it points to gets the new text. A path that names nothing yet (or a
// link that points nowhere) is used as it is.
std::string StoreTarget(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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

// A fresh file beside the one it is to replace; deleted when it goes, unless Commit() said it
// has taken the other's place.
class FreshFile {
public:
    explicit FreshFile(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        const std::string folder = FolderOf(target);
        const std::string name = target.substr(target.rfind('/') + 1);
        for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
            std::string path = folder + "/." + name + "." + std::to_string(::getpid()) + "." +
                               std::to_string(counter++) + ".tmp";
            // O_EXCL: never an existing file, nor a link someone put there. 0666: the
            // user's umask decides, as for any file the user creates.
            fd_.Reset(
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
            if (fd_) {
                path_ = std::move(path);
                return;
            }
            if (errno != EEXIST) {
                return;
            }
        }
    }
    ~FreshFile() {
        if (!path_.empty() && !committed_) {
            ::unlink(path_.c_str());
        }
    }
    FreshFile(const FreshFile&) = delete;
    FreshFile& operator=(const FreshFile&) = delete;

    explicit operator bool() const { return fd_ && !path_.empty(); }
    int Fd() const { return fd_.Get(); }
    const std::string& Path() const { return path_; }

    // Closes the file, reporting a failure that only the close reveals.
    bool Close() { return ::close(fd_.Release()) == 0; }
    void Commit() { committed_ = true; }

private:
    UniqueFd fd_;
    std::string path_;
    bool committed_ = false;
};

// Gives the fresh file the owner, group and permission bits of the file it replaces. An
// ordinary user cannot hand a file to someone else; the fresh file then stays the writer's.
bool TakeOverAttributes(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    // After fchown, which may clear the set-id bits.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable. A file system that cannot sync a folder (EINVAL) has
// nothing more to give; one that cannot open it for reading is left to sync it in its time.
bool SyncFolder(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !fd || ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

} // namespace

std::string ReadProfileString(const std::string& filePath, const std::string& section,
                              const std::string& key, const std::string& defaultValue) {
    const std::optional<std::string> text = ReadFileText(filePath);
    if (text) {
        if (const auto value = profile::FindValue(*text, section, key)) {
            return Limited(*value);
        }
    }
    return Limited(defaultValue);
}

bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (!profile::CanStore(section, key, value)) {
        return false;
    }
    const std::string target = StoreTarget(filePath);

    const OpenedFile existing = OpenRegularFile(target);
    std::string oldText;
    if (existing.fd) {
        if (!MayReplace(target, existing.status) || !ReadAll(existing.fd.Get(), oldText)) {
            return false;
        }
    } else if (existing.error != ENOENT) {
        return false;
    }

    FreshFile fresh(target);
    if (!fresh || (existing.fd && !TakeOverAttributes(fresh.Fd(), existing.status))) {
        return false;
    }
    const std::string newText = profile::SetValue(oldText, section, key, value);
    if (!WriteAll(fresh.Fd(), newText) || ::fsync(fresh.Fd()) != 0 || !fresh.Close()) {
        return false;
    }
    if (::rename(fresh.Path().c_str(), target.c_str()) != 0) {
        return false;
    }
    fresh.Commit();
    return SyncFolder(FolderOf(target));
}

} // namespace vantrel::platform

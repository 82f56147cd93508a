#include "platform/posix/file_replace.hpp"

#include "platform/posix/unique_fd.hpp"
#include "platform/posix/write_no_sigpipe.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace vantrel::platform::posix {
namespace {

constexpr int kNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666; // less the umask: the user decides, as for any new file
constexpr std::string_view kTemporaryEnding = ".tmp";
constexpr std::time_t kStaleSeconds = 10 * 60;

// The file a replacement writes, split into its folder and name.
struct Target {
    std::string path;
    std::string folder;
    std::string name;
};

std::optional<Target> TargetOf(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return std::nullopt;
    }
    // realpath follows every link; it fails where the file does not exist (yet), and the path
    // is then used as it stands.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    Target target;
    target.path = resolved ? std::string(resolved.get()) : path;
    const std::size_t slash = target.path.rfind('/');
    if (slash == std::string::npos) {
        target.folder.assign(1, '.');
        target.name = target.path;
    } else {
        // Kept to the part before the slash (the root keeps its slash); assigned by length,
        // which GCC 12 at -O3 does not take for an overlapping copy.
        target.folder.assign(target.path, 0, slash == 0 ? 1 : slash);
        target.name.assign(target.path, slash + 1);
    }
    return target;
}

std::string InFolder(const std::string& folder, const std::string& name) {
    // Appended to, not built by prepending: GCC 12 at -O3 takes a prepended literal for an
    // overlapping copy.
    std::string path = folder == "/" ? std::string() : folder;
    path.append("/").append(name);
    return path;
}

std::string TemporaryName(const Target& target) {
    static std::atomic<unsigned> counter{0};
    std::string name(".");
    name.append(target.name)
        .append(".")
        .append(std::to_string(::getpid()))
        .append(".")
        .append(std::to_string(counter++))
        .append(kTemporaryEnding);
    return name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in `entry` when it names a temporary for the target named `name`, else 0.
pid_t TemporaryOwner(std::string_view entry, std::string_view name) {
    if (entry.size() < name.size() + 2 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.' || !entry.ends_with(kTemporaryEnding)) {
        return 0;
    }
    entry.remove_prefix(name.size() + 2);
    entry.remove_suffix(kTemporaryEnding.size());
    const std::size_t dot = entry.find('.');
    const std::string_view pidText = entry.substr(0, dot);
    if (dot == std::string_view::npos || !AllDigits(pidText) || !AllDigits(entry.substr(dot + 1))) {
        return 0;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    return error == std::errc() && end == pidText.data() + pidText.size() ? pid : 0;
}

bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

void RemoveStaleTemporaries(const Target& target) {
    const std::unique_ptr<DIR, CloseFolder> folder(::opendir(target.folder.c_str()));
    if (!folder) {
        return;
    }
    const int folderFd = ::dirfd(folder.get());
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder.get())) {
        const pid_t owner = TemporaryOwner(entry->d_name, target.name);
        struct stat status {};
        if (owner <= 0 || ::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode)) {
            continue;
        }
        if (now - status.st_mtime > kStaleSeconds || !ProcessRuns(owner)) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
}

// The file the new text is written to before it takes the target's place; its name, once it
// has one, is removed again when it goes, unless it was renamed over the target.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    // An unnamed file in the target's folder, which no kill can leave behind.
    bool CreateUnnamed(const Target& target) {
        fd_.Reset(::open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
        return static_cast<bool>(fd_);
    }

    // A named file in the target's folder: never an existing file, nor a link put there.
    bool CreateNamed(const Target& target) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string path = InFolder(target.folder, TemporaryName(target));
            fd_.Reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                             kNewFileMode));
            if (fd_) {
                path_ = std::move(path);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    int Fd() const { return fd_.Get(); }

    // Gives an unnamed file its temporary name, through the link the process's own file
    // table offers to it; a named file has one already.
    bool Name(const Target& target) {
        if (!path_.empty()) {
            return true;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string path = InFolder(target.folder, TemporaryName(target));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                path_ = std::move(path);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    // Closes the file, reporting a failure that only the close reveals.
    bool Close() { return ::close(fd_.Release()) == 0; }

    bool RenameOver(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return false;
        }
        path_.clear();
        return true;
    }

private:
    UniqueFd fd_;
    std::string path_;
};

// Gives the new file the permission bits asked for, or those of the file it replaces, and
// that file's owner and group. An ordinary user cannot hand a file to someone else; the new
// file then stays the writer's.
bool SetAttributes(int fd, const struct stat* replaced, std::optional<mode_t> mode) {
    if (replaced != nullptr &&
        (replaced->st_uid != ::geteuid() || replaced->st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(fd, replaced->st_uid, replaced->st_gid);
    }
    if (!mode && replaced != nullptr) {
        mode = replaced->st_mode & 07777;
    }
    // After fchown, which may clear the set-id bits.
    return !mode || ::fchmod(fd, *mode) == 0;
}

// Makes a rename durable. A file system that cannot sync a folder (EINVAL) has nothing more
// to give; one that cannot open it for reading is left to sync it in its time.
bool SyncFolder(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !fd || ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view contents, std::optional<mode_t> mode) {
    const std::optional<Target> target = TargetOf(path);
    if (!target) {
        return false;
    }
    RemoveStaleTemporaries(*target);
    struct stat status {};
    const bool replacesFile = ::stat(target->path.c_str(), &status) == 0 && S_ISREG(status.st_mode);

    const auto prepared = [&](TemporaryFile& temporary) {
        return WriteAll(temporary.Fd(), contents) &&
               SetAttributes(temporary.Fd(), replacesFile ? &status : nullptr, mode) &&
               ::fsync(temporary.Fd()) == 0 && temporary.Name(*target) && temporary.Close();
    };
    // A file system without unnamed files, or a system without /proc to name one, gets a
    // named temporary instead.
    TemporaryFile unnamed;
    TemporaryFile named;
    TemporaryFile* ready = nullptr;
    if (unnamed.CreateUnnamed(*target) && prepared(unnamed)) {
        ready = &unnamed;
    } else if (named.CreateNamed(*target) && prepared(named)) {
        ready = &named;
    }
    return ready != nullptr && ready->RenameOver(target->path) && SyncFolder(target->folder);
}

void RemoveStaleTemporaries(const std::string& path) {
    if (const std::optional<Target> target = TargetOf(path)) {
        RemoveStaleTemporaries(*target);
    }
}

bool MakeFolders(const std::string& folder, mode_t mode) {
    if (folder.empty()) {
        return false;
    }
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        if (!prefix.empty() && prefix.back() != '/' && ::mkdir(prefix.c_str(), mode) != 0 &&
            errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    return IsFolder(folder);
}

} // namespace vantrel::platform::posix

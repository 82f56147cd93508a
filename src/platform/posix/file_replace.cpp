#include "platform/posix/file_replace.hpp"

#include "platform/posix/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vantrel::platform::posix {
namespace {

// A file made to be renamed into place, removed again unless it was.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) {
            ::unlink(name_.c_str());
        }
    }

    // Creates a new file named `pattern` with its last six X characters made unique.
    bool Create(std::string pattern) {
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        fd_.Reset(fd);
        name_ = std::move(pattern);
        return true;
    }

    int Fd() const { return fd_.Get(); }

    bool Close() { return ::close(fd_.Release()) == 0; }

    bool RenameTo(const std::string& path) {
        if (::rename(name_.c_str(), path.c_str()) != 0) {
            return false;
        }
        name_.clear();
        return true;
    }

private:
    UniqueFd fd_;
    std::string name_;
};

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view contents, mode_t mode) {
    const auto nameStart = path.find_last_of('/') + 1; // 0 when there is no separator
    const std::string folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    // A leading dot and a foreign ending keep the file managers and the desktop's menu from
    // taking the half-written file for an entry.
    TemporaryFile temporary;
    return !name.empty() && temporary.Create(folder + "." + name + ".XXXXXX") &&
           WriteAll(temporary.Fd(), contents) && ::fchmod(temporary.Fd(), mode) == 0 &&
           ::fsync(temporary.Fd()) == 0 && temporary.Close() && temporary.RenameTo(path);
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

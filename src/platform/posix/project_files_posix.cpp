// The project rules' questions answered by the POSIX calls.
#include "platform/project_files.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/regular_file.hpp"
#include "platform/posix/xdg_folders.hpp"

namespace vantrel::platform {

namespace {

// Keeps no state between calls: every question goes to the file system anew, so two answers about
// one path can differ if it changes in between.
class PosixProjectFiles final : public core::ProjectFiles {
public:
    bool IsFolder(const std::string& path) const override {
        // stat follows symbolic links, so a link to a folder counts as a folder. Any failure, a
        // missing path included, reads as false.
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    bool IsFile(const std::string& path) const override {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // An empty file gives an empty string, while nullopt means the file could not be opened or
    // read. A file shorter than `maxBytes` is returned whole.
    std::optional<std::string> Head(const std::string& path, std::size_t maxBytes) const override {
        // Opened without waiting, and refused unless it is a regular file: a FIFO named like
        // a script must not hold the window.
        const posix::OpenedFile file = posix::OpenRegularFile(path);
        if (!file.fd)
            return std::nullopt;
        std::string bytes(maxBytes, '\0');
        std::size_t filled = 0;
        // One read may deliver less than asked: with `maxBytes` 100, a read of 60 leaves `filled`
        // at 60 and the next asks for 40 at that offset. Zero bytes mean the end of the file.
        while (filled < maxBytes) {
            const ssize_t got = ::read(file.fd.Get(), bytes.data() + filled, maxBytes - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        bytes.resize(filled);
        return bytes;
    }

    std::optional<std::vector<core::FolderEntry>>
    ListFolder(const std::string& path) const override {
        DIR* folder = ::opendir(path.c_str());
        if (folder == nullptr)
            return std::nullopt;
        std::vector<core::FolderEntry> entries;
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The type is the entry's own, so a link to a folder is listed as no folder, although
            // IsFolder says yes to the same path.
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                // Some file systems do not say: ask, without following a link.
                struct stat status {};
                const std::string full = path + "/" + name;
                // An entry that lstat cannot examine stays in the list as no folder.
                isFolder = ::lstat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
            }
            entries.push_back({name, isFolder});
        }
        ::closedir(folder);
        return entries;
    }
};

} // namespace

const core::ProjectFiles& ProjectFileSystem() {
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static const PosixProjectFiles files;
    return files;
}

const core::PathStyle& SystemPathStyle() {
    return core::kPosixPathStyle;
}

std::optional<std::string> UserHomeFolder() {
    return posix::HomeFolder();
}

std::string EnvironmentPerl5Lib() {
    const char* value = std::getenv("PERL5LIB");
    // A std::string must not be built from null, so an unset variable becomes empty text, the same
    // as one set to nothing.
    return value == nullptr ? std::string() : std::string(value);
}

} // namespace vantrel::platform

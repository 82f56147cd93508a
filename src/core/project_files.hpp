// The few questions about the file system that deciding how to check a script needs, asked
// through an interface so that the rules can be tried against a table of files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// How a system writes paths: the separator it writes, every character it reads as one, the
// separator of a folder list such as PERL5LIB, and whether names differ only by case (and
// drive letters and "\\server\share" roots exist).
struct PathStyle {
    char separator = '/';
    std::string_view separators = "/";
    char listSeparator = ':';
    bool windows = false;
};

inline constexpr PathStyle kPosixPathStyle{'/', "/", ':', false};
inline constexpr PathStyle kWindowsPathStyle{'\\', "\\/", ';', true};

// One entry of a folder. `folder` is true only for a real folder: a link is not followed, so
// that a search through folders cannot loop.
struct FolderEntry {
    std::string name;
    bool folder = false;
};

// Answers about the files of one system. Paths are UTF-8 on every system. An answer that
// cannot be had (no such path, no permission) is "no" or nothing; none of these throws.
class ProjectFiles {
public:
    virtual ~ProjectFiles() = default;

    // Whether `path` is a folder (a link counts as what it leads to).
    virtual bool IsFolder(const std::string& path) const = 0;
    // Whether `path` is a regular file (a link counts as what it leads to).
    virtual bool IsFile(const std::string& path) const = 0;
    // At most `maxBytes` from the start of the regular file `path`; nothing when it is not a
    // regular file or cannot be read. Never waits on a pipe or a device.
    virtual std::optional<std::string> Head(const std::string& path,
                                            std::size_t maxBytes) const = 0;
    // The entries of folder `path` ("." and ".." left out), in no particular order; nothing
    // when it cannot be read.
    virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) const = 0;
};

} // namespace vantrel::core

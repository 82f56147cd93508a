// A file system held in a table, for the project rules' tests: folders and files named by
// their full paths, a file's bytes with it.
#pragma once

#include "core/project_files.hpp"

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace vantrel::core::testing {

class MemoryFiles : public ProjectFiles {
public:
    // Each entry: a path ending in a separator is a folder, any other a file with the given
    // bytes. Every folder above an entry exists too. Windows paths are matched whatever their
    // separators and letter case.
    struct Entry {
        Entry(std::string p, std::string b = {}) : path(std::move(p)), bytes(std::move(b)) {}
        std::string path;
        std::string bytes;
    };
    MemoryFiles(std::initializer_list<Entry> entries, const PathStyle& style = kPosixPathStyle);

    void AddFolder(const std::string& folder) { AddFolders(Key(folder)); }

    // A folder that exists but whose entries cannot be read or reached, like one without
    // permission.
    void MakeUnreadable(const std::string& folder);

    bool IsFolder(const std::string& path) const override;
    bool IsFile(const std::string& path) const override;
    std::optional<std::string> Head(const std::string& path, std::size_t maxBytes) const override;
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) const override;

    // How many folders have been listed, to see that a search stays within its bounds.
    std::size_t Listings() const { return listings_; }

private:
    std::string Key(const std::string& path) const;
    bool Reachable(const std::string& key) const;
    void AddFolders(const std::string& key);

    PathStyle style_;
    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::set<std::string> unreadable_;
    mutable std::size_t listings_ = 0;
};

} // namespace vantrel::core::testing

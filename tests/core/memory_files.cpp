/*
 * Answers the ProjectFiles questions from sorted containers whose keys are normalized paths.
 * Construction registers each entry together with its parent folders, so a listing can find
 * children by comparing parents. Every lookup normalizes its path with Key and then asks
 * Reachable, which hides whatever lies below an unreadable folder.
 */
#include "memory_files.hpp"

#include "core/paths.hpp"
#include "core/project_paths.hpp"

namespace vantrel::core::testing {

MemoryFiles::MemoryFiles(std::initializer_list<Entry> entries, const PathStyle& style)
    : style_(style) {
    for (const Entry& entry : entries) {
        // Decided on the path as written, before Key passes it through TrimFolder. The empty check
        // comes first because back() on an empty string is undefined.
        const bool folder =
            !entry.path.empty() && style_.separators.find(entry.path.back()) != std::string::npos;
        const std::string key = Key(entry.path);
        if (folder) {
            AddFolders(key);
        } else {
            files_[key] = entry.bytes;
            if (auto parent = ParentFolder(key, style_))
                AddFolders(*parent);
        }
    }
}

void MemoryFiles::MakeUnreadable(const std::string& folder) {
    unreadable_.insert(Key(folder));
}

std::string MemoryFiles::Key(const std::string& path) const {
    std::string key = TrimFolder(path, style_);
    // Only ASCII letters are lowered, so "C:/P/A.pm" becomes "c:\p\a.pm" and other bytes stay.
    // Names from ListFolder are therefore in lower case too.
    if (style_.windows) {
        for (char& c : key) {
            if (c == '/')
                c = '\\';
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

bool MemoryFiles::Reachable(const std::string& key) const {
    // Starts at the parent, not at the key: an unreadable folder still exists for IsFolder, but
    // nothing below it does.
    for (auto parent = ParentFolder(key, style_); parent; parent = ParentFolder(*parent, style_)) {
        if (unreadable_.contains(*parent))
            return false;
    }
    return true;
}

void MemoryFiles::AddFolders(const std::string& key) {
    for (std::optional<std::string> folder = key; folder; folder = ParentFolder(*folder, style_)) {
        folders_.insert(*folder);
    }
}

bool MemoryFiles::IsFolder(const std::string& path) const {
    const std::string key = Key(path);
    return folders_.contains(key) && Reachable(key);
}

bool MemoryFiles::IsFile(const std::string& path) const {
    const std::string key = Key(path);
    return files_.contains(key) && Reachable(key);
}

std::optional<std::string> MemoryFiles::Head(const std::string& path, std::size_t maxBytes) const {
    const std::string key = Key(path);
    const auto found = files_.find(key);
    if (found == files_.end() || !Reachable(key))
        return std::nullopt;
    return found->second.substr(0, maxBytes);
}

std::optional<std::vector<FolderEntry>> MemoryFiles::ListFolder(const std::string& path) const {
    const std::string key = Key(path);
    // The folder itself needs its own unreadable check, since Reachable looks only at its parents.
    if (!folders_.contains(key) || unreadable_.contains(key) || !Reachable(key))
        return std::nullopt;
    // Counted after the checks, so a refused listing does not add to Listings.
    ++listings_;
    std::vector<FolderEntry> entries;
    // Accepts direct children only: for the key "/p/lib", the file "/p/lib/X.pm" gives "X.pm",
    // while "/p/lib/a/X.pm" has another parent and gives nothing.
    auto nameIfChild = [&](const std::string& child) -> std::optional<std::string> {
        const auto parent = ParentFolder(child, style_);
        if (!parent || *parent != key)
            return std::nullopt;
        return child.substr(FolderOf(child, style_.separators).size());
    };
    for (const auto& [file, bytes] : files_) {
        if (auto name = nameIfChild(file))
            entries.push_back({*name, false});
    }
    for (const std::string& folder : folders_) {
        if (auto name = nameIfChild(folder))
            entries.push_back({*name, true});
    }
    return entries;
}

} // namespace vantrel::core::testing

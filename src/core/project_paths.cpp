#include "core/project_paths.hpp"

#include <cstddef>

namespace vantrel::core {

namespace {

bool IsSeparator(char c, const PathStyle& style) {
    return style.separators.find(c) != std::string_view::npos;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:" at the start of a Windows path.
bool HasDrive(std::string_view path, const PathStyle& style) {
    return style.windows && path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

// The length of the part of `path` that is its root: "/" (1), "C:\" (3), "\\server\share"
// (up to the separator after the share), "\" (1); 0 for a relative path.
std::size_t RootLength(std::string_view path, const PathStyle& style) {
    if (HasDrive(path, style))
        return path.size() >= 3 && IsSeparator(path[2], style) ? 3 : 2;
    if (style.windows && path.size() >= 2 && IsSeparator(path[0], style) &&
        IsSeparator(path[1], style)) {
        // "\\server\share": two names after the leading pair.
        std::size_t pos = 2;
        for (int names = 0; names < 2; ++names) {
            while (pos < path.size() && !IsSeparator(path[pos], style))
                ++pos;
            if (names == 0 && pos < path.size())
                ++pos;
        }
        return pos;
    }
    return !path.empty() && IsSeparator(path[0], style) ? 1 : 0;
}

char FoldCase(char c, const PathStyle& style) {
    return style.windows && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `path` starts with `folder` at a separator boundary (both trimmed); the length of
// the matched part of `path` when it does.
std::optional<std::size_t> MatchFolderPrefix(std::string_view path, std::string_view folder,
                                             const PathStyle& style) {
    if (folder.size() > path.size())
        return std::nullopt;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        const bool bothSeparators = IsSeparator(path[i], style) && IsSeparator(folder[i], style);
        if (!bothSeparators && FoldCase(path[i], style) != FoldCase(folder[i], style))
            return std::nullopt;
    }
    return folder.size();
}

} // namespace

std::string TrimFolder(std::string_view folder, const PathStyle& style) {
    const std::size_t root = RootLength(folder, style);
    std::size_t end = folder.size();
    while (end > root && IsSeparator(folder[end - 1], style))
        --end;
    std::string trimmed(folder.substr(0, end));
    if (HasDrive(trimmed, style) && trimmed.size() == 2)
        trimmed += style.separator;
    return trimmed;
}

std::optional<std::string> ParentFolder(std::string_view folder, const PathStyle& style) {
    const std::string trimmed = TrimFolder(folder, style);
    const std::size_t root = RootLength(trimmed, style);
    if (trimmed.size() <= root)
        return std::nullopt;
    std::size_t cut = trimmed.size();
    while (cut > root && !IsSeparator(trimmed[cut - 1], style))
        --cut;
    if (cut == 0)
        return std::nullopt; // a relative name with nothing above it
    return TrimFolder(std::string_view(trimmed).substr(0, cut), style);
}

std::string JoinPath(std::string_view folder, std::string_view name, const PathStyle& style) {
    std::string path(folder);
    if (!path.empty() && !IsSeparator(path.back(), style) &&
        !(HasDrive(path, style) && path.size() == 2))
        path += style.separator;
    path += name;
    return path;
}

std::string PathFrom(std::string_view folder, std::string_view path, const PathStyle& style) {
    // Absolute: "/x"; on Windows also "C:\x", "C:x" (the drive's own folder: kept as it
    // stands) and "\\server\x" or "\x".
    const bool absolute = (!path.empty() && IsSeparator(path.front(), style)) ||
                          (style.windows && HasDrive(path, style));
    if (absolute || folder.empty())
        return std::string(path);
    return JoinPath(folder, path, style);
}

bool SameFolder(std::string_view a, std::string_view b, const PathStyle& style) {
    const std::string left = TrimFolder(a, style);
    const std::string right = TrimFolder(b, style);
    return left.size() == right.size() && MatchFolderPrefix(left, right, style).has_value();
}

std::optional<std::string> PathBelow(std::string_view path, std::string_view folder,
                                     const PathStyle& style) {
    const std::string base = TrimFolder(folder, style);
    if (base.empty())
        return std::nullopt;
    const auto matched = MatchFolderPrefix(path, base, style);
    if (!matched)
        return std::nullopt;
    std::size_t pos = *matched;
    if (!IsSeparator(base.back(), style)) {
        if (pos >= path.size() || !IsSeparator(path[pos], style))
            return std::nullopt;
    }
    while (pos < path.size() && IsSeparator(path[pos], style))
        ++pos;
    if (pos >= path.size())
        return std::nullopt;
    return std::string(path.substr(pos));
}

} // namespace vantrel::core

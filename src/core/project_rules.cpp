/*
 * Decides which library folders a script should be checked with. FindProjectRoot climbs from the
 * script's folder to the nearest one holding a project marker, and its result is handed to
 * ProjectIncludeFolders, which builds the list in a fixed order. For a module, that list starts
 * with the folder derived from its declared package and its path. Everything about the disk is
 * asked through ProjectFiles, while the rest is arithmetic on path text, so script path, root and
 * home must be written in comparable form.
 */
#include "core/project_rules.hpp"

#include "core/paths.hpp"
#include "core/project_paths.hpp"

#include <algorithm>

namespace vantrel::core {

namespace {

bool IsWordStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsWordChar(char c) {
    return IsWordStart(c) || (c >= '0' && c <= '9');
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// "Foo::Bar" at the start of `text`; its length, 0 when there is no such name.
std::size_t PackageNameLength(std::string_view text) {
    // After each "::" another name must start, so "Foo::" gives 0 rather than 3. A single colon
    // ends the name: "Foo:Bar" gives 3, and PackageOfLine then rejects it for the ":" that
    // follows.
    std::size_t pos = 0;
    for (;;) {
        if (pos >= text.size() || !IsWordStart(text[pos]))
            return 0;
        while (pos < text.size() && IsWordChar(text[pos]))
            ++pos;
        if (text.substr(pos, 2) != "::")
            return pos;
        pos += 2;
    }
}

// The package name a line "package NAME ...;" or "package NAME {" declares.
std::optional<std::string> PackageOfLine(std::string_view line) {
    std::size_t pos = 0;
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    line.remove_prefix(pos);
    // The size test guards line[7], and the blank required there keeps words such as "packages"
    // out.
    if (!line.starts_with("package") || line.size() < 8 || !IsSpace(line[7]))
        return std::nullopt;
    line.remove_prefix(8);
    while (!line.empty() && IsSpace(line.front()))
        line.remove_prefix(1);
    const std::size_t length = PackageNameLength(line);
    if (length == 0)
        return std::nullopt;
    // What follows the name: a blank and a version, or at once ';' or '{'.
    const std::string_view rest = line.substr(length);
    // An empty rest is accepted, since the ";" or "{" may stand on the next line. A "\r" left by a
    // Windows line end counts as a blank.
    if (!rest.empty() && rest[0] != ';' && rest[0] != '{' && !IsSpace(rest[0]))
        return std::nullopt;
    return std::string(line.substr(0, length));
}

// Appends `folder` unless an equal one is listed or it does not exist. The first entry wins, so
// the order of the calls fixes both the order of the list and the reason that is kept.
void AddFolder(std::vector<IncludeFolder>& folders, const ProjectFiles& files, std::string folder,
               std::string reason, const PathStyle& style) {
    const bool listed = std::any_of(folders.begin(), folders.end(), [&](const IncludeFolder& f) {
        return SameFolder(f.folder, folder, style);
    });
    if (!listed && files.IsFolder(folder))
        folders.push_back({std::move(folder), std::move(reason)});
}

// `relative` is written with "/" on every system, and each name is joined with the style's own
// separator: "blib/lib" under "C:\p" becomes "C:\p\blib\lib".
std::string FolderUnder(std::string_view root, std::string_view relative, const PathStyle& style) {
    std::string folder(root);
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        folder = JoinPath(folder, relative.substr(start, end - start), style);
        start = end + 1;
    }
    return folder;
}

} // namespace

std::optional<ProjectRoot> FindProjectRoot(const ProjectFiles& files, std::string_view scriptFolder,
                                           std::string_view home, const PathStyle& style) {
    std::optional<std::string> folder = TrimFolder(scriptFolder, style);
    for (; folder; folder = ParentFolder(*folder, style)) {
        // Tested before the markers, so neither the home folder nor anything above it becomes a
        // project root, even if a marker lies there. With home "/home/u", a script in
        // "/home/u/p/t" has only "/home/u/p/t" and "/home/u/p" examined.
        if (!home.empty() && SameFolder(*folder, home, style))
            return std::nullopt;
        // Having no parent also describes a relative path of one name, which is likewise left
        // unexamined.
        if (!ParentFolder(*folder, style))
            return std::nullopt; // a root of the file system
        for (const std::string_view marker : kProjectMarkers) {
            const std::string path = JoinPath(*folder, marker, style);
            // Git keeps a folder of this name in an ordinary clone but a plain file in a linked
            // worktree or submodule, so both count. The other markers must be files.
            const bool present = files.IsFile(path) || (marker == ".git" && files.IsFolder(path));
            if (present)
                return ProjectRoot{*folder, std::string(marker)};
        }
    }
    return std::nullopt;
}

// Returns the first declaration, so helper packages further down a module do not matter. Text
// after an end marker is data to perl and is not searched.
std::optional<std::string> DeclaredPackage(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with("__END__") || line.starts_with("__DATA__"))
            return std::nullopt;
        if (auto package = PackageOfLine(line))
            return package;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> ModuleIncludeRoot(std::string_view modulePath, std::string_view package,
                                             const PathStyle& style) {
    // "Foo::Bar" is the file Foo/Bar.pm below the root: match it name by name from the end.
    std::string_view path = modulePath;
    if (!path.ends_with(".pm"))
        return std::nullopt;
    path.remove_suffix(3);
    std::string_view names = package;
    // For "/p/lib/Foo/Bar.pm" and "Foo::Bar", the first pass strips "Bar" and its separator,
    // leaving "/p/lib/Foo"; the second strips "Foo" and leaves "/p/lib". Names are compared with
    // exact case on every system, as package names are case-sensitive.
    for (;;) {
        const std::size_t colons = names.rfind("::");
        const std::string_view name =
            colons == std::string_view::npos ? names : names.substr(colons + 2);
        if (!path.ends_with(name))
            return std::nullopt;
        path.remove_suffix(name.size());
        // The separator proves that a whole name matched: "MyBar.pm" ends in "Bar" but is not the
        // file of package "Bar". A bare "Bar.pm" has no folder to return and fails here too.
        if (path.empty() || style.separators.find(path.back()) == std::string_view::npos)
            return std::nullopt;
        path.remove_suffix(1);
        if (colons == std::string_view::npos)
            break;
        names = names.substr(0, colons);
    }
    if (path.empty())
        return std::string(1, style.separator); // "/Foo/Bar.pm": the root of the system
    return TrimFolder(path, style);
}

std::vector<IncludeFolder> ProjectIncludeFolders(const ProjectFiles& files,
                                                 std::string_view scriptPath,
                                                 const std::optional<ProjectRoot>& root,
                                                 std::string_view archname,
                                                 const PathStyle& style) {
    std::vector<IncludeFolder> folders;
    if (scriptPath.ends_with(".pm")) {
        // Only the start of the file is read. An unreadable file, a missing declaration or a path
        // that does not fit the package just leaves this entry out.
        if (const auto head = files.Head(std::string(scriptPath), kPackageLineLimit)) {
            if (const auto package = DeclaredPackage(*head)) {
                if (auto own = ModuleIncludeRoot(scriptPath, *package, style))
                    AddFolder(folders, files, std::move(*own), "the module's own root", style);
            }
        }
    }
    if (!root) {
        const std::string folder = TrimFolder(FolderOf(scriptPath, style.separators), style);
        // JoinPath adds no separator to an empty folder, so without this test the entry would be a
        // relative "lib", resolved against whatever folder is current.
        if (!folder.empty())
            AddFolder(folders, files, JoinPath(folder, "lib", style), "lib beside the script",
                      style);
        return folders;
    }
    const std::string& base = root->folder;
    if (const auto below = PathBelow(scriptPath, base, style)) {
        for (const std::string_view tests : {"t", "xt"}) {
            // The separator must follow directly, so "t/basic.t" counts and "tools/run.pl" does
            // not. Only a test folder directly below the root is recognised; the size test keeps
            // the index in range.
            const bool underTests =
                below->size() > tests.size() && below->starts_with(tests) &&
                style.separators.find((*below)[tests.size()]) != std::string_view::npos;
            if (underTests)
                AddFolder(folders, files, FolderUnder(base, std::string(tests) + "/lib", style),
                          "test library", style);
        }
    }
    // For a module already in the project's "lib", this folder was listed above as the module's
    // own root, and AddFolder keeps that earlier entry.
    AddFolder(folders, files, FolderUnder(base, "lib", style),
              "project library, root found by " + root->marker, style);
    AddFolder(folders, files, FolderUnder(base, "blib/lib", style), "built modules (blib)", style);
    AddFolder(folders, files, FolderUnder(base, "blib/arch", style), "built modules (blib)", style);
    AddFolder(folders, files, FolderUnder(base, "local/lib/perl5", style), "carton folder", style);
    // With an empty archname the path would be the plain carton folder once more.
    if (!archname.empty())
        AddFolder(folders, files,
                  FolderUnder(base, "local/lib/perl5/" + std::string(archname), style),
                  "carton folder, this perl's architecture", style);
    return folders;
}

} // namespace vantrel::core

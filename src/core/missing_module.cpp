/*
 * Finds the first module that perl's output reports as missing, and words it for the summary and
 * the install command. FindMissingModule turns the reported file name into a module name and keeps
 * both. FindModuleInProject then takes the file name to look through the project's folders, level
 * by level, for one that would supply it. Nothing is kept between calls; the file system is
 * reached only through the ProjectFiles passed in.
 */
#include "core/missing_module.hpp"

#include "core/perl_diagnostics.hpp"
#include "core/project_paths.hpp"

#include <algorithm>
#include <deque>
#include <utility>

namespace vantrel::core {

namespace {

constexpr std::string_view kLocatePrefix = "Can't locate ";
constexpr std::string_view kLocateSuffix = " in @INC";

bool IsModuleNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// "Foo::Bar" for "Foo/Bar.pm"; nothing when `file` is not a module's file name.
std::optional<std::string> ModuleOfFile(std::string_view file) {
    if (!file.ends_with(".pm"))
        return std::nullopt;
    file.remove_suffix(3);
    std::string module;
    // True while the current part of the name is still empty. That rejects "/Foo.pm" and
    // "Foo//Bar.pm" at the slash, and ".pm" and "Foo/.pm" after the loop.
    bool nameStart = true;
    for (const char c : file) {
        if (c == '/') {
            if (nameStart)
                return std::nullopt;
            module += "::";
            nameStart = true;
        } else if (IsModuleNameChar(c)) {
            module += c;
            nameStart = false;
        } else {
            return std::nullopt;
        }
    }
    if (nameStart)
        return std::nullopt;
    return module;
}

// The module file's path below a folder, written with the system's separator.
std::string FileBelow(std::string_view folder, std::string_view file, const PathStyle& style) {
    std::string path = JoinPath(folder, "", style);
    for (const char c : file)
        path += c == '/' ? style.separator : c;
    return path;
}

// Whole names are compared, so "locale" is still entered. Only entries of a listed folder are
// tested, never the root itself.
bool Skipped(std::string_view name) {
    return name == ".git" || name == "node_modules" || name == "blib" || name == "local";
}

} // namespace

std::optional<MissingModule> FindMissingModule(std::string_view perlText, LineStarts lineStarts) {
    std::optional<MissingModule> found;
    ForEachLine(perlText, lineStarts, [&found](std::string_view line) {
        // perl's message is the start of a line, or follows a few words of the script's
        // that passed it on: the rest of a long line is the script's own text.
        const std::string_view head =
            line.substr(0, kLongestCatalogueText - 1 + kLocatePrefix.size()); // where it may start
        for (std::size_t at = head.find(kLocatePrefix); at != std::string_view::npos;
             at = head.find(kLocatePrefix, at + 1)) {
            // For "Can't locate Foo/Bar.pm in @INC (...)", `rest` starts at "Foo", and the text
            // before the suffix is the file. When that is no module's file, as with "config.pl",
            // the loop looks for a later prefix in the same line.
            const std::string_view rest =
                line.substr(at + kLocatePrefix.size(), kLongestCatalogueText);
            const std::size_t end = rest.find(kLocateSuffix);
            if (end == std::string_view::npos)
                return true;
            const std::string_view file = rest.substr(0, end);
            if (auto module = ModuleOfFile(file)) {
                found = MissingModule{std::string(file), std::move(*module)};
                return false;
            }
        }
        return true;
    });
    return found;
}

void NameMissingModule(CheckSummary& summary, const MissingModule& missing) {
    // Appends to the text, so a second call would add the name again.
    summary.text += ": " + MissingModuleSummary(missing);
}

std::string MissingModuleSummary(const MissingModule& missing) {
    return missing.module + " not found";
}

std::string InstallHint(const MissingModule& missing) {
    return "cpanm " + missing.module;
}

std::optional<ModuleFolder> FindModuleInProject(const ProjectFiles& files, std::string_view root,
                                                const MissingModule& missing,
                                                const std::vector<IncludeFolder>& included,
                                                const PathStyle& style) {
    struct Visit {
        std::string folder;
        std::string relative;
        int depth = 0;
    };
    // Folders are taken from the front and their subfolders added at the back, so all of one level
    // come before the next and the first hit is the nearest. With the module at
    // vendor/lib/Foo/Bar.pm, the hit is at depth 2, with the relative path "vendor/lib".
    std::deque<Visit> queue{{TrimFolder(root, style), {}, 0}};
    std::size_t read = 0;
    while (!queue.empty() && read < kModuleSearchFolders) {
        Visit visit = std::move(queue.front());
        queue.pop_front();
        ++read;
        bool onInc = false;
        for (const IncludeFolder& include : included)
            onInc = onInc || SameFolder(include.folder, visit.folder, style);
        // A folder already on @INC is not an answer, but its subfolders are still searched.
        if (!onInc && files.IsFile(FileBelow(visit.folder, missing.file, style)))
            return ModuleFolder{std::move(visit.folder), std::move(visit.relative)};
        // A folder at the depth limit has been tested itself by now; only its subfolders are left
        // out.
        if (visit.depth >= kModuleSearchDepth)
            continue;
        auto entries = files.ListFolder(visit.folder);
        if (!entries)
            continue;
        // By name, so that of two folders as near the answer does not depend on the system.
        std::sort(entries->begin(), entries->end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
        for (const FolderEntry& entry : *entries) {
            if (!entry.folder || Skipped(entry.name))
                continue;
            queue.push_back({JoinPath(visit.folder, entry.name, style),
                             JoinPath(visit.relative, entry.name, style), visit.depth + 1});
        }
    }
    return std::nullopt;
}

} // namespace vantrel::core

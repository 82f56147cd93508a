/*
 * Finds the Perl files below a folder with a depth-first walk on an explicit stack. Each folder's
 * entries are filtered by name and pushed largest first; a popped entry is either a subfolder to
 * list or a candidate file, settled by its extension or else by its "#!" line. That line is taken
 * apart word by word, stepping over env's options and assignments, until a program name can be
 * compared with perl. Stack, result and stop flag live in one walker object built for a single
 * run.
 */
#include "core/folder_files.hpp"

#include "core/project_paths.hpp"
#include "core/shebang_switches.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vantrel::core {

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `suffix` must be given in lower case or it never matches.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    const std::string_view end = text.substr(text.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(),
                      [](char a, char b) { return LowerAscii(a) == b; });
}

// '\r' counts, so the CR of a CRLF line does not stick to the last word and turn "perl" into
// another name.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The next blank-separated word of `rest`, which loses it; empty at the end.
std::string_view TakeWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// The program's own name: the last part of `word`, without ".exe".
std::string_view ProgramName(std::string_view word) {
    const std::size_t slash = word.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? word : word.substr(slash + 1);
    if (EndsWithNoCase(name, ".exe"))
        name.remove_suffix(4);
    return name;
}

bool NamesPerl(std::string_view word) {
    const std::string_view name = ProgramName(word);
    if (!name.starts_with("perl"))
        return false;
    const std::string_view version = name.substr(4);
    if (version == "6" || version.starts_with("6."))
        return false; // Raku
    // An empty version passes, which accepts plain "perl"; "perl5.36" leaves "5.36" and passes,
    // while "perldoc" fails at its "d".
    return std::all_of(version.begin(), version.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Whether the words of `rest`, read as env's command line, start perl. env's options come
// first: -u and -C take the next word, -S (also "-Sperl" and --split-string=perl) splits its
// text into words that env reads on; then NAME=value words; then the program.
bool EnvStartsPerl(std::string_view rest) {
    for (std::string_view word = TakeWord(rest); !word.empty(); word = TakeWord(rest)) {
        if (word == "--")
            return NamesPerl(TakeWord(rest));
        if (word.starts_with("--split-string=")) {
            word.remove_prefix(15);
            // The text glued to the option may itself start with an option or assignment; the loop
            // then reads on, so "-SA=1 perl" still reaches perl.
            if (word.starts_with('-') || word.find('=') != std::string_view::npos)
                continue;
            return NamesPerl(word);
        }
        if (word.starts_with("-S") && word.size() > 2) {
            word.remove_prefix(2);
            if (word.starts_with('-') || word.find('=') != std::string_view::npos)
                continue;
            return NamesPerl(word);
        }
        if (word == "-u" || word == "-C" || word == "--unset" || word == "--chdir") {
            // The operand must be consumed here: in "env -u perl python" the word "perl" is a
            // variable's name, not the program.
            TakeWord(rest);
            continue;
        }
        // A bare "-S" also lands here, since the words after it are simply read as the next ones.
        if (word.starts_with('-') || word.find('=') != std::string_view::npos)
            continue;
        return NamesPerl(word);
    }
    return false;
}

// An entry of a folder still to be visited, by its path relative to the walk's root.
struct Pending {
    std::string path;
    bool folder = false;
};

// Good for one Run, which moves the result out. The file system, style and options are held by
// reference and must outlive the walk.
class FolderWalk {
public:
    FolderWalk(const ProjectFiles& files, std::string root, const PathStyle& style,
               const FolderWalkOptions& options)
        : files_(files), root_(std::move(root)), style_(style), options_(options) {}

    FolderFiles Run() {
        if (Stopped())
            return std::move(result_);
        auto entries = files_.ListFolder(root_);
        if (!entries) {
            result_.rootUnreadable = true;
            return std::move(result_);
        }
        Push({}, std::move(*entries));
        // The stack is tested first, so a walk with nothing left to visit is not marked stopped by
        // a late request.
        while (!pending_.empty() && !Stopped()) {
            Pending next = std::move(pending_.back());
            pending_.pop_back();
            if (next.folder)
                Enter(std::move(next.path));
            else
                Consider(std::move(next.path));
        }
        // Visited in the order of their paths with a separator after them; listed by their
        // own bytes like the files.
        std::sort(result_.unreadableFolders.begin(), result_.unreadableFolders.end());
        return std::move(result_);
    }

private:
    // Once true it stays true and `stop` is not asked again; reaching the file cap ends the walk
    // through the same flag.
    bool Stopped() {
        if (result_.stopped)
            return true;
        if (options_.stop && options_.stop())
            result_.stopped = true;
        return result_.stopped;
    }

    std::string Full(const std::string& relative) const {
        return relative.empty() ? root_ : JoinPath(root_, relative, style_);
    }

    void Enter(std::string folder) {
        auto entries = files_.ListFolder(Full(folder));
        if (!entries) {
            result_.unreadableFolders.push_back(std::move(folder));
            return;
        }
        Push(folder, std::move(*entries));
    }

    // The entries of `folder` worth visiting, onto the stack so that the smallest comes off
    // first. A folder's name sorts with the separator after it: "a.pl" < "a/b.pl" < "a0.pl"
    // holds for the whole paths, so visiting in this order lists the files sorted.
    void Push(const std::string& folder, std::vector<FolderEntry> entries) {
        std::vector<Pending> kept;
        kept.reserve(entries.size());
        for (FolderEntry& entry : entries) {
            if (entry.folder && IsSkippedFolder(entry.name))
                continue;
            // Other extensions are dropped on the name alone, without a question to the file
            // system.
            if (!entry.folder && !HasPerlExtension(entry.name) && !HasNoExtension(entry.name))
                continue;
            std::string key = std::move(entry.name);
            if (entry.folder)
                key += style_.separator;
            kept.push_back({std::move(key), entry.folder});
        }
        // Descending, because the stack is popped from its back.
        std::sort(kept.begin(), kept.end(),
                  [](const Pending& a, const Pending& b) { return a.path > b.path; });
        // Needs the sort above to bring equal names together. A folder listed twice would
        // otherwise be walked twice and its files repeated.
        kept.erase(std::unique(kept.begin(), kept.end(),
                               [](const Pending& a, const Pending& b) { return a.path == b.path; }),
                   kept.end());
        for (Pending& entry : kept) {
            if (entry.folder)
                entry.path.pop_back();
            entry.path =
                folder.empty() ? std::move(entry.path) : JoinPath(folder, entry.path, style_);
            pending_.push_back(std::move(entry));
        }
    }

    void Consider(std::string file) {
        const std::string full = Full(file);
        // Asked before the first line is read, so a FIFO or device without an extension is never
        // read from.
        if (!files_.IsFile(full))
            return;
        // For a file directly in the root no separator is found, and npos + 1 wraps to 0, giving
        // the whole name.
        const std::string_view name =
            std::string_view(file).substr(file.find_last_of(style_.separator) + 1);
        if (!HasPerlExtension(name)) {
            if (Stopped())
                return;
            const auto head = files_.Head(full, kFirstLineLimit);
            // A file whose head cannot be read is left out without being reported.
            if (!head || !IsPerlFirstLine(FirstLineOf(*head)))
                return;
        }
        // Tested only when one more Perl file turns up: with a limit of 2, a folder of exactly two
        // files ends uncapped, and a third sets the flag.
        if (result_.files.size() >= options_.maxFiles) {
            result_.capped = true;
            result_.stopped = true;
            return;
        }
        result_.files.push_back(std::move(file));
    }

    const ProjectFiles& files_;
    const std::string root_;
    const PathStyle& style_;
    const FolderWalkOptions& options_;
    std::vector<Pending> pending_;
    FolderFiles result_;
};

} // namespace

bool HasPerlExtension(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kExtensions = {".pl",  ".pm",   ".t",
                                                                    ".cgi", ".psgi", ".plx"};
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](std::string_view extension) {
        // The strict comparison keeps a file named just ".pl" from counting; it has no extension
        // then, so its first line decides.
        return name.size() > extension.size() && EndsWithNoCase(name, extension);
    });
}

bool HasNoExtension(std::string_view name) {
    return name.find('.', 1) == std::string_view::npos;
}

bool IsPerlFirstLine(std::string_view firstLine) {
    if (!firstLine.starts_with("#!"))
        return false;
    std::string_view rest = firstLine.substr(2);
    const std::string_view program = TakeWord(rest);
    if (NamesPerl(program))
        return true;
    // `rest` now starts after the program's name, so env's own arguments come next.
    return ProgramName(program) == "env" && EnvStartsPerl(rest);
}

// Applied to entries met during the walk, not to the root: a root named "local" is still walked.
bool IsSkippedFolder(std::string_view name) {
    return name.starts_with('.') || name == "blib" || name == "local" || name == "node_modules" ||
           name == "_build";
}

FolderFiles ListFolderFiles(const ProjectFiles& files, std::string_view root,
                            const PathStyle& style, const FolderWalkOptions& options) {
    return FolderWalk(files, TrimFolder(root, style), style, options).Run();
}

} // namespace vantrel::core

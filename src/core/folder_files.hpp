// Which files of a folder a folder check checks: the Perl files below it, found by their
// names or by their "#!" line, with the folders that hold none worth checking left out.
#pragma once

#include "core/project_files.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// Whether `name` (a file's name, no folder) ends in one of the extensions of Perl files:
// ".pl", ".pm", ".t", ".cgi", ".psgi", ".plx", in either case of letters (Makefile.PL and
// Build.PL are Perl; Windows does not tell cases apart).
bool HasPerlExtension(std::string_view name);

// Whether `name` has no extension at all: no "." after its first character (".profile" has
// none, "notes.txt" and "run." have one).
bool HasNoExtension(std::string_view name);

// Whether `firstLine` is a "#!" line that starts perl: the program it names (after "#!" and
// any blanks) is perl, or it is env and the first word after env's own options and NAME=value
// words is perl ("#!/usr/bin/env -S perl -T"). A program is perl when the last part of its
// name (after '/' or '\') is "perl" with at most a version of digits and dots and ".exe"
// after it ("perl5.36", "perl.exe"); "perl6" is Raku's old name, not perl. A "perl" further
// on, as in "#!/usr/bin/python # perl", does not count.
bool IsPerlFirstLine(std::string_view firstLine);

// Whether a folder named `name` is left out of a folder check: a hidden one (".git",
// ".build") and those that hold copies or other languages' files: "blib" (a build's copies
// of the modules), "local" (carton's installed modules), "node_modules", "_build".
bool IsSkippedFolder(std::string_view name);

// More files than this are not listed by default: a folder check of a home folder or of "/"
// picked by mistake would otherwise walk millions of files and queue a perl run for each
// (some tens of milliseconds apiece: hours). 100,000 is well above any one project.
inline constexpr std::size_t kFolderFileLimit = 100'000;

struct FolderWalkOptions {
    // Files beyond this many end the walk (FolderFiles::capped).
    std::size_t maxFiles = kFolderFileLimit;
    // Asked before each question to the file system; true ends the walk there
    // (FolderFiles::stopped). May be empty.
    std::function<bool()> stop;
};

struct FolderFiles {
    // The Perl files, as paths relative to the root with the style's separator, sorted by
    // their bytes, each once. A name that is not UTF-8 is kept as its bytes.
    std::vector<std::string> files;
    // The folders below the root that could not be listed, relative to it, sorted the same
    // way. What is below them is missing from `files`; everything else was walked.
    std::vector<std::string> unreadableFolders;
    // The root itself could not be listed (it does not exist, is no folder, or is not
    // readable): nothing was found.
    bool rootUnreadable = false;
    // The walk ended early: `stop` asked for it, or there were more than `maxFiles` files.
    // `files` then holds what was found before, still the first ones in the sorted order.
    bool stopped = false;
    bool capped = false;
};

// The files below folder `root` that a folder check checks:
//  - every regular file (IsFile: a link to a regular file is that file; FIFOs, devices and
//    sockets are not) with a Perl extension (HasPerlExtension), and every one without an
//    extension whose first line (the first kFirstLineLimit bytes) is a "#!" line of perl;
//  - in every folder below, except those IsSkippedFolder names. Only real folders are
//    entered (FolderEntry::folder): a link to a folder is not followed, so that a link
//    cannot lead the walk in a loop or out of the folder.
// The walk lists each folder once, in the order of the result, keeping only the entries
// still to be visited: it takes time linear in the number of entries (apart from sorting
// each folder's names) and memory for the result and the folders along one path, however
// deep the tree. Each folder's entries are taken in sorted order, a folder's name sorting as
// if followed by the separator, so the files come out sorted and a capped or stopped walk
// has found the first files of the whole list.
FolderFiles ListFolderFiles(const ProjectFiles& files, std::string_view root,
                            const PathStyle& style, const FolderWalkOptions& options = {});

} // namespace vantrel::core

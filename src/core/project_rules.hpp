// Which project a script belongs to and which folders its check puts on @INC, so that the
// check finds what a run from the project's folder finds.
#pragma once

#include "core/project_files.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// The files and folders whose presence makes a folder a project's root, in the order they
// are looked for. ".git" may be a folder or (in a work tree or a submodule) a file.
inline constexpr std::string_view kProjectMarkers[] = {"cpanfile", "Makefile.PL", "Build.PL",
                                                       "dist.ini", "META.json",   ".git"};

struct ProjectRoot {
    std::string folder; // trimmed, as TrimFolder gives it
    std::string marker; // the entry of kProjectMarkers found there
    friend bool operator==(const ProjectRoot&, const ProjectRoot&) = default;
};

// The nearest folder at or above `scriptFolder` that holds a project marker. The walk stops
// at the user's home folder `home` (empty: none known) and never takes it or a root of the
// file system as a project's root: a home folder kept in git is common, and its scripts
// are no project of it. Nothing when no folder qualifies.
std::optional<ProjectRoot> FindProjectRoot(const ProjectFiles& files, std::string_view scriptFolder,
                                           std::string_view home, const PathStyle& style);

// The package a module's text declares first: "Foo::Bar" for a line "package Foo::Bar;"
// (also with a version or a block: "package Foo::Bar 1.2 {"). Nothing when no such line
// appears in `text`.
std::optional<std::string> DeclaredPackage(std::string_view text);

// The folder that a module file is loaded from by its package name: "/x" for "/x/Foo/Bar.pm"
// declaring "Foo::Bar"; nothing when the path does not end in the package's file name.
std::optional<std::string> ModuleIncludeRoot(std::string_view modulePath, std::string_view package,
                                             const PathStyle& style);

// A folder the check puts on @INC, and why (a few English words for a tooltip).
struct IncludeFolder {
    std::string folder;
    std::string reason;
    friend bool operator==(const IncludeFolder&, const IncludeFolder&) = default;
};

// How much of a module is read to find its package line.
inline constexpr std::size_t kPackageLineLimit = 64 * 1024;

// The project's folders for the script `scriptPath` (absolute) in the order they go on
// @INC, each added only where it exists as a folder:
//  - a module (".pm") that declares its package puts its own root first (ModuleIncludeRoot);
//  - a script under t/ or xt/ of the root gets t/lib or xt/lib;
//  - then lib, blib/lib, blib/arch, local/lib/perl5 and local/lib/perl5/<archname> (perl's
//    -I does not add the architecture folder itself; empty `archname`: left out);
//  - without a root, only a lib folder beside the script.
// A folder already listed is not listed again.
std::vector<IncludeFolder> ProjectIncludeFolders(const ProjectFiles& files,
                                                 std::string_view scriptPath,
                                                 const std::optional<ProjectRoot>& root,
                                                 std::string_view archname, const PathStyle& style);

} // namespace vantrel::core

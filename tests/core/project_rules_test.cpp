/*
 * Checks, on path text and an in-memory file table, how a script's location leads to its project
 * root and its Perl include folders. The tests build up in steps: comparing and climbing folders,
 * walking up to a marker, reading a module's package name, deriving the include root which that
 * name implies, and finally the ordered folder list that draws on the earlier answers. Most
 * expectations sit in case tables looped under SCOPED_TRACE, so a failure shows its input. Each
 * test builds its own file table, so nothing carries over between them.
 */
#include "core/project_paths.hpp"
#include "core/project_rules.hpp"

#include "memory_files.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using testing::MemoryFiles;

TEST(ProjectPaths, FoldersOfBothSystems) {
    struct Case {
        std::string folder;
        const PathStyle* style;
        std::string trimmed;
        std::optional<std::string> parent;
    };
    // Trimming must not eat a root: "/" stays as it is, and a bare "C:" gains its backslash, since
    // without one Windows reads it as the current folder of that drive. A root has no parent, and
    // a network share counts as a root, so climbing from \\srv\share\p ends at \\srv\share.
    // Relative text such as a\b under POSIX rules has no parent either.
    const Case cases[] = {
        {"/home/u/p/", &kPosixPathStyle, "/home/u/p", "/home/u"},
        {"/home//", &kPosixPathStyle, "/home", "/"},
        {"/", &kPosixPathStyle, "/", std::nullopt},
        {"a\\b", &kPosixPathStyle, "a\\b", std::nullopt}, // a backslash is part of a name
        {R"(C:\Users\u\p\)", &kWindowsPathStyle, R"(C:\Users\u\p)", R"(C:\Users\u)"},
        {R"(C:\x)", &kWindowsPathStyle, R"(C:\x)", R"(C:\)"},
        {"C:/x/y", &kWindowsPathStyle, "C:/x/y", "C:/x"},
        {"C:", &kWindowsPathStyle, R"(C:\)", std::nullopt},
        {R"(C:\)", &kWindowsPathStyle, R"(C:\)", std::nullopt},
        {R"(\\srv\share\p\)", &kWindowsPathStyle, R"(\\srv\share\p)", R"(\\srv\share)"},
        {R"(\\srv\share\)", &kWindowsPathStyle, R"(\\srv\share)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(TrimFolder(c.folder, *c.style), c.trimmed);
        EXPECT_EQ(ParentFolder(c.folder, *c.style), c.parent);
    }
    // Windows comparison ignores case, the kind of slash and a trailing separator; POSIX
    // comparison keeps case significant.
    EXPECT_TRUE(SameFolder(R"(C:\Users\U\)", "c:/users/u", kWindowsPathStyle));
    EXPECT_FALSE(SameFolder("/home/U", "/home/u", kPosixPathStyle));
    EXPECT_EQ(PathBelow("/p/t/basic.t", "/p/", kPosixPathStyle), "t/basic.t");
    // A shared text prefix is not enough: "/pq" begins with "/p", but the match has to end at a
    // separator.
    EXPECT_EQ(PathBelow("/pq/t/basic.t", "/p", kPosixPathStyle), std::nullopt);
    EXPECT_EQ(PathBelow("/a.pl", "/", kPosixPathStyle), "a.pl");
    // The match is loose about case and slashes, yet the remainder keeps the spelling of the path
    // passed in.
    EXPECT_EQ(PathBelow(R"(c:\P\t\x.t)", "C:/p", kWindowsPathStyle), R"(t\x.t)");
}

TEST(ProjectRoot, NearestMarkerBelowHome) {
    // A path ending in a separator is an empty folder, a second string is a file's text, and
    // deeper entries imply the folders above them.
    const MemoryFiles files({
        {"/home/u/.git/"},               // a home folder kept in git
        {"/home/u/p/cpanfile"},          // a project
        {"/home/u/p/sub/Makefile.PL"},   // a distribution inside it
        {"/home/u/w/.git", "gitdir: x"}, // a work tree: .git is a file
        {"/home/u/loose/a.pl"},
        {"/home/u/cpanfile/x.pl"}, // a folder named like a marker is none
        {"/srv/q/dist.ini"},
        {"/srv/q/bin/x.pl"},
        {"/.git/"}, // the system's root is never a project
        {"/opt/tool/x.pl"},
    });
    struct Case {
        std::string scriptFolder;
        std::optional<ProjectRoot> root;
    };
    // The nearest marker wins: from /home/u/p/sub/lib/A the climb meets Makefile.PL in sub before
    // cpanfile in p. From /home/u/loose it reaches /home/u, where .git is ignored because the home
    // folder itself is never a project. Script folders such as /home/u/w/x need not be in the
    // table, as the climb works on the path's text.
    const Case cases[] = {
        {"/home/u/p/script", ProjectRoot{"/home/u/p", "cpanfile"}},
        {"/home/u/p/", ProjectRoot{"/home/u/p", "cpanfile"}},
        {"/home/u/p/sub/lib/A", ProjectRoot{"/home/u/p/sub", "Makefile.PL"}},
        {"/home/u/w/x", ProjectRoot{"/home/u/w", ".git"}},
        {"/home/u/loose", std::nullopt},
        {"/home/u", std::nullopt},
        {"/home/u/cpanfile", std::nullopt},
        {"/srv/q/bin", ProjectRoot{"/srv/q", "dist.ini"}},
        {"/opt/tool", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scriptFolder);
        EXPECT_EQ(FindProjectRoot(files, c.scriptFolder, "/home/u", kPosixPathStyle), c.root);
    }
    // Without a known home folder the walk still stops below the system's root.
    EXPECT_EQ(FindProjectRoot(files, "/home/u/loose", "", kPosixPathStyle),
              (ProjectRoot{"/home/u", ".git"}));
}

TEST(ProjectRoot, WindowsDrivesAndHome) {
    const MemoryFiles files(
        {
            {R"(C:\Users\U\Build.PL)"},
            {R"(C:\Users\U\proj\META.json)"},
            {R"(C:\Users\U\proj\bin\)"},
            {R"(C:\cpanfile)"},
            {R"(D:\tools\x\)"},
        },
        kWindowsPathStyle);
    // Home is recognised despite different case and slashes, and the root comes back spelled as
    // the script folder was, not as the table has it.
    EXPECT_EQ(FindProjectRoot(files, R"(c:/users/u/PROJ/bin)", R"(C:\Users\U)", kWindowsPathStyle),
              (ProjectRoot{"c:/users/u/PROJ", "META.json"}));
    // The climb stops at home, so the Build.PL lying there is not taken.
    EXPECT_EQ(FindProjectRoot(files, R"(C:\Users\U\other)", R"(C:\Users\U)", kWindowsPathStyle),
              std::nullopt);
    // This folder is outside home, so the climb goes on to C:\, where the cpanfile is ignored just
    // as a marker in "/" is.
    EXPECT_EQ(FindProjectRoot(files, R"(C:\Users\V)", R"(C:\Users\U)", kWindowsPathStyle),
              std::nullopt);
    EXPECT_EQ(FindProjectRoot(files, R"(D:\tools\x)", "", kWindowsPathStyle), std::nullopt);
}

// A marker that cannot be seen counts as absent: the climb passes the unreadable folder without an
// error and ends with no project.
TEST(ProjectRoot, UnreadableFoldersAreNoProject) {
    MemoryFiles files({{"/home/u/p/cpanfile"}, {"/home/u/p/s/a.pl"}});
    files.MakeUnreadable("/home/u/p");
    EXPECT_EQ(FindProjectRoot(files, "/home/u/p/s", "/home/u", kPosixPathStyle), std::nullopt);
}

TEST(DeclaredPackage, FirstPackageLine) {
    struct Case {
        std::string text;
        std::optional<std::string> package;
    };
    // The first valid declaration decides, even when it is main. Malformed names are passed over
    // rather than ending the search, while __END__ does end it. The last text needs its explicit
    // length of 22, because a plain literal would stop at the leading NUL; that NUL also keeps the
    // first line from counting, so Y is the answer.
    const Case cases[] = {
        {"package Foo::Bar;\n", "Foo::Bar"},
        {"# comment\nuse strict;\n  package  Foo::Bar 1.02;\n", "Foo::Bar"},
        {"package Foo::Bar {\n", "Foo::Bar"},
        {"package Foo::Bar::v2\t;\r\n", "Foo::Bar::v2"},
        {"package main;\npackage Foo;\n", "main"},
        {"my $package = 1;\npackages Foo;\n", std::nullopt},
        {"package ::Foo;\npackage 9x;\npackage Foo::;\n", std::nullopt},
        {"__END__\npackage Foo;\n", std::nullopt},
        {std::string("\0package X;\npackage Y;", 22), "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeclaredPackage(c.text), c.package);
    }
}

TEST(ModuleIncludeRoot, PathMustEndInThePackagesFile) {
    struct Case {
        std::string path;
        std::string package;
        const PathStyle* style;
        std::optional<std::string> root;
    };
    // The package becomes a relative file, Foo::Bar giving Foo/Bar.pm, and whatever precedes it in
    // the path is the root. The match must start at a whole path component, so XFoo/Bar.pm fails,
    // and something must be left over, so the relative Foo/Bar.pm has no root.
    const Case cases[] = {
        {"/p/t/app/lib/Foo/Bar.pm", "Foo::Bar", &kPosixPathStyle, "/p/t/app/lib"},
        {"/p/lib/Foo.pm", "Foo", &kPosixPathStyle, "/p/lib"},
        {"/Foo.pm", "Foo", &kPosixPathStyle, "/"},
        {"/p/lib/Foo/Bar.pm", "Bar", &kPosixPathStyle, "/p/lib/Foo"},
        {"/p/lib/Foo/Bar.pm", "Baz::Bar", &kPosixPathStyle, std::nullopt},
        {"/p/lib/XFoo/Bar.pm", "Foo::Bar", &kPosixPathStyle, std::nullopt},
        {"/p/lib/Foo/Bar.pl", "Foo::Bar", &kPosixPathStyle, std::nullopt},
        {"Foo/Bar.pm", "Foo::Bar", &kPosixPathStyle, std::nullopt},
        {R"(C:\p\lib\Foo/Bar.pm)", "Foo::Bar", &kWindowsPathStyle, R"(C:\p\lib)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ModuleIncludeRoot(c.path, c.package, *c.style), c.root);
    }
}

TEST(ProjectIncludeFolders, WhatExistsUnderTheRoot) {
    const std::string arch = "x86_64-linux";
    // The traps here are plain files named lib under /p/xt, /q and /s, which must never be listed
    // as include folders.
    const MemoryFiles files({
        {"/p/cpanfile"},
        {"/p/lib/"},
        {"/p/blib/lib/"},
        {"/p/blib/arch/"},
        {"/p/local/lib/perl5/x86_64-linux/"},
        {"/p/t/lib/"},
        {"/p/t/basic.t"},
        {"/p/xt/lib", "a file, not a folder"},
        {"/p/xt/author.t"},
        {"/p/t/app/lib/My/App.pm", "package My::App;\n"},
        {"/p/lib/Foo.pm", "package Foo;\n"},
        {"/p/script/a.pl"},
        {"/q/cpanfile"},
        {"/q/lib", "file"},
        {"/r/x.pl"},
        {"/r/lib/"},
        {"/s/lib", "file"},
        {"/s/x.pl"},
    });
    const ProjectRoot p{"/p", "cpanfile"};
    using Folders = std::vector<IncludeFolder>;
    const IncludeFolder lib{"/p/lib", "project library, root found by cpanfile"};
    const IncludeFolder blibLib{"/p/blib/lib", "built modules (blib)"};
    const IncludeFolder blibArch{"/p/blib/arch", "built modules (blib)"};
    const IncludeFolder carton{"/p/local/lib/perl5", "carton folder"};
    const IncludeFolder cartonArch{"/p/local/lib/perl5/x86_64-linux",
                                   "carton folder, this perl's architecture"};
    struct Case {
        std::string script;
        std::optional<ProjectRoot> root;
        std::string archname;
        Folders folders;
    };
    // Order matters, since perl searches include folders from first to last: the module's own
    // root, the test library, lib, blib, then the carton folders. The architecture folder appears
    // only when the name is known and the folder exists. For /p/t/app/lib/My/App.pm the package
    // My::App is read from the file's text and yields /p/t/app/lib. Without a root, only a lib
    // beside the script is considered.
    const Case cases[] = {
        {"/p/script/a.pl", p, arch, {lib, blibLib, blibArch, carton, cartonArch}},
        {"/p/script/a.pl", p, "", {lib, blibLib, blibArch, carton}},
        {"/p/script/a.pl", p, "other-arch", {lib, blibLib, blibArch, carton}},
        {"/p/t/basic.t",
         p,
         arch,
         {{"/p/t/lib", "test library"}, lib, blibLib, blibArch, carton, cartonArch}},
        {"/p/xt/author.t", p, "", {lib, blibLib, blibArch, carton}},
        {"/p/t/app/lib/My/App.pm",
         p,
         "",
         {{"/p/t/app/lib", "the module's own root"},
          {"/p/t/lib", "test library"},
          lib,
          blibLib,
          blibArch,
          carton}},
        // A module of lib names lib itself as its root: listed once, first.
        {"/p/lib/Foo.pm", p, "", {{"/p/lib", "the module's own root"}, blibLib, blibArch, carton}},
        {"/q/x.pl", ProjectRoot{"/q", "cpanfile"}, arch, {}},
        {"/r/x.pl", std::nullopt, arch, {{"/r/lib", "lib beside the script"}}},
        {"/s/x.pl", std::nullopt, arch, {}},
    };
    for (const Case& c : cases) {
        // The architecture is part of the trace because three cases share the script
        // /p/script/a.pl.
        SCOPED_TRACE(c.script + " " + c.archname);
        EXPECT_EQ(ProjectIncludeFolders(files, c.script, c.root, c.archname, kPosixPathStyle),
                  c.folders);
    }
}

TEST(ProjectIncludeFolders, WindowsSeparators) {
    const MemoryFiles files({{R"(C:\p\Makefile.PL)"}, {R"(C:\p\lib\)"}, {R"(C:\p\t\lib\)"}},
                            kWindowsPathStyle);
    const auto folders = ProjectIncludeFolders(
        files, R"(C:\p\t\a.t)", ProjectRoot{R"(C:\p)", "Makefile.PL"}, "", kWindowsPathStyle);
    // The size is asserted, not just expected, so that a short list ends the test before the
    // indexing below.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].folder, R"(C:\p\t\lib)");
    EXPECT_EQ(folders[1].folder, R"(C:\p\lib)");
}

} // namespace
} // namespace vantrel::core

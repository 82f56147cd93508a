/*
 * Checks which files a folder walk picks, in what order, and how it ends when folders cannot be
 * read, a stop is asked or a cap is reached. The walk sees the disk only through the ProjectFiles
 * interface, so each test hands it a tree in memory. MemoryFiles serves the plain cases,
 * FilesWithLinks lays links and FIFOs over such a tree, and GeneratedTree makes up entries on
 * demand to reach sizes nobody would write out. The last two also record the questions they are
 * asked, which lets the tests check the walk's cost as well as its result.
 */
#include "core/folder_files.hpp"

#include "memory_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using testing::MemoryFiles;

// Takes a copy, so the caller's list stays as it is to be compared with. std::string compares its
// bytes as unsigned, which puts names that begin with a UTF-8 lead byte after all ASCII ones.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FolderFiles, SelectionRule) {
    struct Case {
        const char* path; // below the root
        const char* bytes;
        bool checked;
    };
    // The extension decides first, and the first line counts only for names that have none:
    // notes.txt and "run." stay out in spite of their perl line, while .profile-perl counts as a
    // name without an extension.
    const Case cases[] = {
        {"a.pl", "", true},
        {"lib/Foo/Bar.pm", "package Foo::Bar;", true},
        {"t/basic.t", "", true},
        {"www/index.cgi", "", true},
        {"app.psgi", "", true},
        {"old.plx", "", true},
        {"Makefile.PL", "", true},
        {"lib/Upper.PM", "", true},
        {"sub/.hidden.pl", "", true}, // only hidden folders are left out
        {"\xff\xfe name.pl", "", true},
        {"template.tt", "", false},
        {"doc.pod", "", false},
        {"a.pl.bak", "", false},
        {"notes.txt", "#!/usr/bin/perl\n", false}, // an extension that is not Perl's
        {"run.", "#!/usr/bin/perl\n", false},
        // Without an extension: the first line decides.
        {"bin/tool", "#!/usr/bin/perl -w\nuse strict;\n", true},
        {"bin/env", "#!/usr/bin/env perl\n", true},
        {"bin/env-split", "#!/usr/bin/env -S perl -T\n", true},
        {"bin/versioned", "#! /opt/perl5/bin/perl5.36\n", true},
        {"bin/crlf", "#!perl\r\n", true},
        {"bin/local", "#!/usr/bin/perl\n", true}, // a file named like a left-out folder
        {".profile-perl", "#!/usr/bin/perl\n", true},
        {"bin/sh", "#!/bin/sh\nexec perl -x \"$0\"\n", false},
        {"bin/python", "#!/usr/bin/python # perl\n", false},
        {"bin/raku", "#!/usr/bin/env perl6\n", false},
        {"bin/second-line", "\n#!/usr/bin/perl\n", false},
        {"bin/empty", "", false},
        {"README", "Read me first.\n", false},
        // Left-out folders, at any depth.
        {".git/hooks/update.pl", "", false},
        {"lib/.svn/x.pm", "", false},
        {"blib/lib/Foo.pm", "", false},
        {"local/lib/perl5/Dep.pm", "", false},
        {"web/node_modules/pkg/x.pl", "", false},
        {"_build/magicnum.pm", "", false},
        {"deep/er/local/x.pl", "", false},
        // Folders named like a left-out one but not it.
        {"blibs/x.pl", "", true},
        {"lib/local.pm", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case has a tree of its own with a single file, so the expected list is either that
        // path or empty, and no other file can hide a wrong answer.
        const MemoryFiles files({{std::string("/p/") + c.path, c.bytes}});
        const FolderFiles found = ListFolderFiles(files, "/p", kPosixPathStyle);
        EXPECT_EQ(found.files,
                  c.checked ? std::vector<std::string>{c.path} : std::vector<std::string>{});
        EXPECT_TRUE(found.unreadableFolders.empty());
        EXPECT_FALSE(found.rootUnreadable || found.stopped || found.capped);
    }
}

TEST(FolderFiles, PerlFirstLines) {
    struct Case {
        const char* line;
        bool perl;
    };
    // What counts is the file name of the program that would run, not the word perl somewhere in
    // the line. A version may follow it, as in perl5.36.0, but perl6 and perlcritic are other
    // programs. After env, options and assignments are passed over together with their arguments,
    // so "-u HOME -C /tmp perl" still arrives at perl.
    const Case cases[] = {
        {"#!/usr/bin/perl", true},
        {"#!/usr/bin/perl -wT", true},
        {"#!perl", true},
        {"#!\t/usr/local/bin/perl5", true},
        {"#!/usr/bin/perl5.36.0 -w", true},
        {R"(#!C:\Strawberry\perl\bin\perl.exe -w)", true},
        {"#!/usr/bin/env perl -w", true},
        {"#!/usr/bin/env -i PERL5LIB=lib perl", true},
        {"#!/usr/bin/env -u HOME -C /tmp perl", true},
        {"#!/usr/bin/env -S perl -T", true},
        {"#!/usr/bin/env -Sperl -w", true},
        {"#!/usr/bin/env --split-string=perl", true},
        {"#!/usr/bin/env -- perl", true},
        {"#!/bin/sh", false},
        {"#!/usr/bin/python # perl", false},
        {"#!/usr/bin/env python perl", false},
        {"#!/usr/bin/env", false},
        {"#!/usr/bin/env -u perl python", false}, // perl is the name -u unsets
        {"#!/usr/bin/perl6", false},
        {"#!/usr/bin/env perl6", false},
        {"#!/usr/bin/perlcritic", false},
        {"#!/opt/perl/bin/ruby", false}, // a folder named perl
        {"#!", false},
        {" #!/usr/bin/perl", false},
        {"# !/usr/bin/perl", false},
        {"use strict; # perl", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(IsPerlFirstLine(c.line), c.perl);
    }
}

// Files and folders whose names sort differently once a folder's separator follows them.
TEST(FolderFiles, SortedByBytesOfTheWholePath) {
    // The bytes '-', '.', '/' and '0' follow one another in ASCII, so a-b.pl and a.pl come before
    // everything in folder a, and a0.pl after it. A walk that sorted the folder by its bare name
    // "a" would put its files ahead of a-b.pl.
    const MemoryFiles posix({{"/p/a.pl"},
                             {"/p/a/b.pl"},
                             {"/p/a-b.pl"},
                             {"/p/a0.pl"},
                             {"/p/a/a/z.pl"},
                             {"/p/a/a.pl"},
                             {"/p/\xc3\xa9.pl"},
                             {"/p/Z.pl"}});
    const std::vector<std::string> posixOrder = {"Z.pl",     "a-b.pl", "a.pl",  "a/a.pl",
                                                 "a/a/z.pl", "a/b.pl", "a0.pl", "\xc3\xa9.pl"};
    // The root ends in a separator here; the paths found must still start right after it, with
    // none in front.
    EXPECT_EQ(ListFolderFiles(posix, "/p/", kPosixPathStyle).files, posixOrder);
    // Guards the expectation itself: the order written by hand has to be the plain byte order of
    // the whole paths.
    EXPECT_EQ(posixOrder, Sorted(posixOrder));

    // '\' sorts after '[' and before ']'.
    const MemoryFiles windows(
        {{R"(C:\p\a.pl)"}, {R"(C:\p\a\b.pl)"}, {R"(C:\p\a[b.pl)"}, {R"(C:\p\a]b.pl)"}},
        kWindowsPathStyle);
    const std::vector<std::string> windowsOrder = {"a.pl", "a[b.pl", R"(a\b.pl)", "a]b.pl"};
    // Sorting as if the separator were '/' would put a\b.pl before a[b.pl, so the order has to use
    // the separator of the given style.
    EXPECT_EQ(ListFolderFiles(windows, R"(C:\p)", kWindowsPathStyle).files, windowsOrder);
    EXPECT_EQ(windowsOrder, Sorted(windowsOrder));
}

TEST(FolderFiles, UnreadableFoldersAreReportedAndTheRestWalked) {
    MemoryFiles files({{"/p/a.pl"},
                       {"/p/locked/x.pl"},
                       {"/p/lib/Foo.pm"},
                       {"/p/lib/inner/deeper/y.pl"},
                       {"/p/lib/inner/z.pm"},
                       {"/p/lib-old/w.pl"}});
    files.MakeUnreadable("/p/locked");
    files.MakeUnreadable("/p/lib/inner/deeper");
    // Next to the readable folder lib on purpose: '-' sorts before '/', so lib-old is reported
    // ahead of lib/inner/deeper, in the same byte order as the files.
    files.MakeUnreadable("/p/lib-old");
    const FolderFiles found = ListFolderFiles(files, "/p", kPosixPathStyle);
    EXPECT_EQ(found.files, (std::vector<std::string>{"a.pl", "lib/Foo.pm", "lib/inner/z.pm"}));
    EXPECT_EQ(found.unreadableFolders,
              (std::vector<std::string>{"lib-old", "lib/inner/deeper", "locked"}));
    EXPECT_FALSE(found.rootUnreadable);

    files.MakeUnreadable("/p");
    // A root that cannot be read, one that does not exist and one that is a file all end alike:
    // the flag is set and both lists stay empty. The root is not named among the unreadable
    // folders, which are given by their paths below it.
    for (const char* root : {"/p", "/none", "/p/a.pl"}) {
        SCOPED_TRACE(root);
        const FolderFiles none = ListFolderFiles(files, root, kPosixPathStyle);
        EXPECT_TRUE(none.rootUnreadable);
        EXPECT_TRUE(none.files.empty());
        EXPECT_TRUE(none.unreadableFolders.empty());
    }
}

// A tree in memory with what MemoryFiles cannot hold: links, which a listing reports as no
// folder, and FIFOs. Records which files were read.
class FilesWithLinks : public ProjectFiles {
public:
    // ListedTwice is for a path that the base tree holds too: questions about it go to the base,
    // but its folder's listing names it a second time.
    enum class Kind { LinkToFolder, LinkToFile, Fifo, ListedTwice };
    struct Special {
        Kind kind;
        std::string target; // for the links
    };
    FilesWithLinks(const MemoryFiles& base, std::map<std::string, Special> specials)
        : base_(base), specials_(std::move(specials)) {}

    // Answers for what a link leads to, as a stat call does, although the listing calls the same
    // path no folder. A walk that asked here whether to go down would follow the loop.
    bool IsFolder(const std::string& path) const override {
        const Special* special = Find(path);
        return special == nullptr
                   ? base_.IsFolder(path)
                   : special->kind == Kind::LinkToFolder && base_.IsFolder(special->target);
    }
    // A link is a file only if its target is one in the base tree, so /p/dangling.pl, which leads
    // to nothing, is none.
    bool IsFile(const std::string& path) const override {
        const Special* special = Find(path);
        return special == nullptr
                   ? base_.IsFile(path)
                   : special->kind == Kind::LinkToFile && base_.IsFile(special->target);
    }
    std::optional<std::string> Head(const std::string& path, std::size_t maxBytes) const override {
        // Noted before the answer is worked out, so that a read of a FIFO shows up in Heads() even
        // though it yields nothing.
        heads_.insert(path);
        const Special* special = Find(path);
        if (special == nullptr)
            return base_.Head(path, maxBytes);
        if (special->kind != Kind::LinkToFile)
            return std::nullopt;
        return base_.Head(special->target, maxBytes);
    }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) const override {
        const Special* special = Find(path);
        auto entries = base_.ListFolder(special == nullptr ? path : special->target);
        if (!entries)
            return entries;
        // Adds the special paths that lie directly in this folder, all marked as no folder. For
        // "/p/lib/up" the part before the last slash is "/p/lib", so it appears in that listing
        // and not in the one of "/p". Each special path must contain a '/'.
        for (const auto& [full, kind] : specials_) {
            const std::size_t slash = full.rfind('/');
            if (full.substr(0, slash) == path)
                entries->push_back({full.substr(slash + 1), false});
        }
        return entries;
    }
    const std::set<std::string>& Heads() const { return heads_; }

private:
    // Null means that the base tree answers, either because the path is not special or because it
    // is merely listed twice. The pointer leads into specials_, which does not change after
    // construction.
    const Special* Find(const std::string& path) const {
        const auto found = specials_.find(path);
        return found == specials_.end() || found->second.kind == Kind::ListedTwice ? nullptr
                                                                                   : &found->second;
    }
    // Held by reference: the base tree must outlive this object, so the test declares it first.
    const MemoryFiles& base_;
    std::map<std::string, Special> specials_;
    // Mutable because the interface's questions are const, yet each Head call has to be recorded.
    mutable std::set<std::string> heads_;
};

TEST(FolderFiles, LinksToFoldersAreNotFollowedAndOnlyRegularFilesCount) {
    using enum FilesWithLinks::Kind;
    const MemoryFiles base({{"/p/lib/Foo.pm"},
                            {"/p/script", "#!/usr/bin/perl\n"},
                            {"/p/README", "text\n"},
                            {"/p/notes.txt", "#!/usr/bin/perl\n"},
                            {"/elsewhere/other.pl"}});
    const FilesWithLinks files(base, {{"/p/loop", {LinkToFolder, "/p"}},
                                      {"/p/lib/up", {LinkToFolder, "/p/lib"}},
                                      {"/p/out", {LinkToFolder, "/elsewhere"}},
                                      {"/p/alias.pl", {LinkToFile, "/p/lib/Foo.pm"}},
                                      {"/p/tool", {LinkToFile, "/p/script"}},
                                      {"/p/dangling.pl", {LinkToFile, "/p/none.pl"}},
                                      {"/p/pipe.pl", {Fifo, ""}},
                                      {"/p/fifo", {Fifo, ""}},
                                      {"/p/lib/Foo.pm", {ListedTwice, ""}}});
    // Were a link followed, the loop would never end: give up after a while instead.
    int questions = 0;
    FolderWalkOptions options;
    // A guard rather than part of what is tested: the walk of this small tree must end well before
    // 1000 questions, and the check of found.stopped below tells if it did not.
    options.stop = [&] { return ++questions > 1000; };
    const FolderFiles found = ListFolderFiles(files, "/p", kPosixPathStyle, options);
    EXPECT_FALSE(found.stopped);
    // A link to a file is listed beside its target, as the paths differ: tool and script both
    // appear. The same path listed twice, lib/Foo.pm, appears once.
    EXPECT_EQ(found.files, (std::vector<std::string>{"alias.pl", "lib/Foo.pm", "script", "tool"}));
    EXPECT_TRUE(found.unreadableFolders.empty());
    // Only regular files without an extension are read, each once.
    EXPECT_EQ(files.Heads(), (std::set<std::string>{"/p/README", "/p/script", "/p/tool"}));
}

TEST(FolderFiles, StopAndCapKeepTheFirstFilesInOrder) {
    const MemoryFiles files(
        {{"/p/a/1.pl"}, {"/p/a/2.pl"}, {"/p/b.pl"}, {"/p/c/3.pl"}, {"/p/d.pl"}});
    const std::vector<std::string> all = {"a/1.pl", "a/2.pl", "b.pl", "c/3.pl", "d.pl"};
    ASSERT_EQ(ListFolderFiles(files, "/p", kPosixPathStyle).files, all);

    // Goes from a cap of 0, which gives an empty list, up to 5, the number of files. A cap that is
    // just met cuts nothing off, so at 5 neither flag is set; below that, a capped walk also
    // counts as stopped.
    for (std::size_t cap = 0; cap <= all.size(); ++cap) {
        SCOPED_TRACE(cap);
        FolderWalkOptions options;
        options.maxFiles = cap;
        const FolderFiles found = ListFolderFiles(files, "/p", kPosixPathStyle, options);
        EXPECT_EQ(found.files, std::vector<std::string>(all.begin(), all.begin() + cap));
        EXPECT_EQ(found.capped, cap < all.size());
        EXPECT_EQ(found.stopped, cap < all.size());
    }

    // Stopped at each question in turn: what was found is a start of the whole list.
    for (int after = 0;; ++after) {
        SCOPED_TRACE(after);
        int questions = 0;
        FolderWalkOptions options;
        // Says stop exactly once, at question number after + 1, and would say go on if asked
        // again. A walk that forgot the answer would carry on and be caught by the count below.
        options.stop = [&] { return questions++ == after; };
        const FolderFiles found = ListFolderFiles(files, "/p", kPosixPathStyle, options);
        ASSERT_LE(found.files.size(), all.size());
        EXPECT_EQ(found.files,
                  std::vector<std::string>(
                      all.begin(), all.begin() + static_cast<std::ptrdiff_t>(found.files.size())));
        // A stop asked for by the caller must not look like a reached cap.
        EXPECT_FALSE(found.capped);
        if (!found.stopped) {
            EXPECT_EQ(found.files, all);
            break;
        }
        EXPECT_EQ(questions, after + 1); // no question after the answer to stop
    }
}

// A tree made up as it is asked: `width` folders of `perFolder` files each, below a chain of
// `depth` folders. Counts its listings and file questions.
class GeneratedTree : public ProjectFiles {
public:
    GeneratedTree(int depth, int width, int perFolder)
        : depth_(depth), width_(width), perFolder_(perFolder) {}

    // Denies every folder, so the tree can only be walked by going by the marks in the listings.
    bool IsFolder(const std::string&) const override { return false; }
    bool IsFile(const std::string&) const override {
        ++fileQuestions_;
        return true;
    }
    // Nothing to read: each file made up here ends in .pm, so its extension settles it without a
    // first line.
    std::optional<std::string> Head(const std::string&, std::size_t) const override {
        return std::nullopt;
    }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& path) const override {
        ++listings_;
        // The depth below a root of one name, taken from the slashes: "/r" is level 0 and "/r/d"
        // level 1. Levels below depth_ hold the next folder of the chain, level depth_ holds the
        // wide row of folders, and the level after that the files.
        const std::size_t level = std::count(path.begin(), path.end(), '/') - 1;
        std::vector<FolderEntry> entries;
        if (level < static_cast<std::size_t>(depth_)) {
            entries.push_back({"d", true});
        } else if (level == static_cast<std::size_t>(depth_)) {
            for (int i = 0; i < width_; ++i) {
                // Not "f" + std::to_string(i): mingw's GCC 12 at -O3 warns of it, wrongly.
                std::string name = "f";
                name += std::to_string(i);
                entries.push_back({std::move(name), true});
            }
        } else {
            // Handed out in number order, which is not byte order: 2.pm comes before 10.pm here
            // but after it in the result, so the walk has to sort.
            for (int i = 0; i < perFolder_; ++i)
                entries.push_back({std::to_string(i) + ".pm", false});
        }
        return entries;
    }
    std::size_t Listings() const { return listings_; }
    std::size_t FileQuestions() const { return fileQuestions_; }

private:
    int depth_, width_, perFolder_;
    // The counters change in const calls and are not atomic, so a tree serves one walk on one
    // thread.
    mutable std::size_t listings_ = 0;
    mutable std::size_t fileQuestions_ = 0;
};

TEST(FolderFiles, LargeAndDeepTrees) {
    // 100,000 files: each folder listed once, each file asked about once. Some 0.1 s on a
    // small machine; a walk that compared each file with those found before would take minutes.
    const GeneratedTree wide(0, 100, 1000);
    const auto start = std::chrono::steady_clock::now();
    const FolderFiles many = ListFolderFiles(wide, "/r", kPosixPathStyle);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_EQ(many.files.size(), 100'000u);
    // The default options are used, so their cap has to let 100,000 files through.
    EXPECT_FALSE(many.capped);
    EXPECT_TRUE(std::is_sorted(many.files.begin(), many.files.end()));
    EXPECT_EQ(many.files.front(), "f0/0.pm");
    // The root and its 100 folders, each listed a single time.
    EXPECT_EQ(wide.Listings(), 101u);
    EXPECT_EQ(wide.FileQuestions(), 100'000u);

    // 20,000 folders deep, more than a recursive walk's stack would hold on Windows.
    const GeneratedTree deep(20'000, 1, 1);
    const FolderFiles bottom = ListFolderFiles(deep, "/r", kPosixPathStyle);
    ASSERT_EQ(bottom.files.size(), 1u);
    // Each of the 20,000 folders in the chain adds the two bytes of "d/", and "f0/0.pm" adds
    // seven: 40,007 in all.
    EXPECT_EQ(bottom.files[0].size(), 20'000 * 2 + std::string("f0/0.pm").size());
    // The root, the 20,000 folders of the chain and f0 at its end.
    EXPECT_EQ(deep.Listings(), 20'002u);
}

} // namespace
} // namespace vantrel::core

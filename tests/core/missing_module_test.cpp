/*
 * Checks the way from perl's "Can't locate" text to help with a module that is not there.
 * FindMissingModule turns the text into a file and a module name, the summary and the install hint
 * are made from those, and FindModuleInProject looks for the same file in the project's folders.
 * The searches run on MemoryFiles, which holds paths in memory, can refuse to list a folder and
 * counts its listings, so limits and failures are checked without a disk.
 */
#include "core/missing_module.hpp"

#include "core/pane_document.hpp"
#include "core/perl_diagnostics.hpp"
#include "memory_files.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel::core {
namespace {

using testing::MemoryFiles;

TEST(MissingModule, NamedFromPerlsText) {
    struct Case {
        std::string text;
        // The file as perl prints it and the module's name, or nullopt where the text names no
        // module that could be looked for.
        std::optional<MissingModule> missing;
    };
    const Case cases[] = {
        {"Can't locate Foo/Bar.pm in @INC (you may need to install the Foo::Bar module) (@INC "
         "contains: /etc/perl ...) at a.pl line 3.\nBEGIN failed--compilation aborted at a.pl "
         "line 3.\n",
         MissingModule{"Foo/Bar.pm", "Foo::Bar"}},
        {"Can't locate Moo.pm in @INC (@INC contains: .)", MissingModule{"Moo.pm", "Moo"}},
        {"Can't locate config.pl in @INC at a.pl line 1.\nCan't locate X/Y_2.pm in @INC",
         MissingModule{"X/Y_2.pm", "X::Y_2"}},
        {"Can't locate object method \"new\" via package \"Foo\" at a.pl line 2.", std::nullopt},
        {"Can't locate ../x.pm in @INC", std::nullopt},
        {"Can't locate /abs/X.pm in @INC", std::nullopt},
        {"Can't locate Foo//Bar.pm in @INC", std::nullopt},
        {"Can't locate Foo/Bar.pm", std::nullopt},
        {"syntax OK", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindMissingModule(c.text), c.missing);
    }
    // perl's message starts its line, or follows a few words; a line's text far beyond that
    // is the script's own.
    const std::string message = "Can't locate Moo.pm in @INC (@INC contains: .) at a.pl line 1.";
    // The bound is on where the message begins within its own line. Behind a line break it begins
    // at 0, behind far.substr(1) at kLongestCatalogueText - 1, and both are found; behind the
    // whole of far it begins at kLongestCatalogueText, one too many.
    const std::string far(kLongestCatalogueText, 'z');
    for (const auto& [text, missing] : {std::pair{far + "\n" + message, true},
                                        {far.substr(1) + message, true},
                                        {far + message, false}}) {
        SCOPED_TRACE(text.size());
        PaneDocument pane;
        pane.SetText(text);
        // An empty LineStarts and the pane's own index of the same text must lead to the same
        // answer.
        for (const LineStarts lines : {LineStarts(), pane.LineStartsOfText()})
            EXPECT_EQ(FindMissingModule(text, lines).has_value(), missing);
    }
    const MissingModule fooBar{"Foo/Bar.pm", "Foo::Bar"};
    EXPECT_EQ(MissingModuleSummary(fooBar), "Foo::Bar not found");
    EXPECT_EQ(InstallHint(fooBar), "cpanm Foo::Bar");
}

TEST(MissingModule, FoundElsewhereInTheProject) {
    const MissingModule thing{"Vendored/Thing.pm", "Vendored::Thing"};
    // /p/lib and /p/node_modules lie one level down, nearer than the answer, so they would win if
    // they were not passed over. /p/vendor/lib and /p/zzz/lib are both two levels down, and the
    // name decides.
    const MemoryFiles files({
        {"/p/cpanfile"},
        {"/p/lib/Vendored/Thing.pm"},                   // on @INC already
        {"/p/.git/x/Vendored/Thing.pm"},                // never searched
        {"/p/local/lib/perl5/Vendored/Thing.pm"},       // the check's own folder
        {"/p/node_modules/Vendored/Thing.pm"},          //
        {"/p/vendor/lib/Vendored/Thing.pm"},            // the answer
        {"/p/a/b/c/d/e/f/g/h/i/j/k/Vendored/Thing.pm"}, // too deep
        {"/p/zzz/lib/Vendored/Thing.pm"},               // as near, but later by name
    });
    // The result pairs the folder's full path with its path from the project's root. It is the
    // folder to put on @INC, so the module's own "Vendored" part is not in it.
    EXPECT_EQ(
        FindModuleInProject(files, "/p", thing, {{"/p/lib", "project library"}}, kPosixPathStyle),
        (ModuleFolder{"/p/vendor/lib", "vendor/lib"}));
    EXPECT_EQ(FindModuleInProject(files, "/p", {"No/Such.pm", "No::Such"},
                                  {{"/p/lib", "project library"}}, kPosixPathStyle),
              std::nullopt);
    // With the deep file alone, nullopt can come from the depth limit and not from a nearer match.
    const MemoryFiles deep({{"/p/a/b/c/d/e/f/g/h/i/j/k/Vendored/Thing.pm"}});
    EXPECT_EQ(FindModuleInProject(deep, "/p", thing, {}, kPosixPathStyle), std::nullopt);
}

TEST(MissingModule, SearchIsBoundedAndSurvivesUnreadableFolders) {
    // A wide tree: the search gives up after its count of folders, before the one that
    // holds the module.
    MemoryFiles wide({{"/p/z/X.pm"}});
    // These names sort before "z", so a search in order of name has used up its count before it
    // gets there.
    for (std::size_t i = 0; i < kModuleSearchFolders + 100; ++i)
        wide.AddFolder("/p/a" + std::to_string(i));
    EXPECT_EQ(FindModuleInProject(wide, "/p", {"X.pm", "X"}, {}, kPosixPathStyle), std::nullopt);
    EXPECT_LE(wide.Listings(), kModuleSearchFolders);
    // "secret" sorts before "vendor" at the same depth: a folder that can't be listed is skipped
    // and does not end the search.
    MemoryFiles locked({{"/p/secret/Vendored/Thing.pm"}, {"/p/vendor/Vendored/Thing.pm"}});
    locked.MakeUnreadable("/p/secret");
    EXPECT_EQ(FindModuleInProject(locked, "/p", {"Vendored/Thing.pm", "Vendored::Thing"}, {},
                                  kPosixPathStyle),
              (ModuleFolder{"/p/vendor", "vendor"}));
    // With the root itself unreadable there is nothing to walk, and the result is the same as for
    // a module not found.
    locked.MakeUnreadable("/p");
    EXPECT_EQ(FindModuleInProject(locked, "/p", {"Vendored/Thing.pm", "Vendored::Thing"}, {},
                                  kPosixPathStyle),
              std::nullopt);
}

// The module's file keeps perl's "/" while the paths found use "\", so the two have to be matched
// across separators.
TEST(MissingModule, WindowsFolders) {
    const MemoryFiles files({{R"(C:\p\vendor\lib\Foo\Bar.pm)"}}, kWindowsPathStyle);
    EXPECT_EQ(
        FindModuleInProject(files, R"(C:\p)", {"Foo/Bar.pm", "Foo::Bar"}, {}, kWindowsPathStyle),
        (ModuleFolder{R"(C:\p\vendor\lib)", R"(vendor\lib)"}));
}

} // namespace
} // namespace vantrel::core

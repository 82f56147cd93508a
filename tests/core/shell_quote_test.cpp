#include "core/shell_quote.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using namespace std::string_literals;

TEST(PosixShellLine, EveryWordSingleQuoted) {
    struct Case {
        std::string word;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "''"},
        {"plain", "'plain'"},
        {"it's", R"('it'\''s')"},
        {"''", R"(''\'''\''')"},
        {"$HOME `id` $(id) \\ \" *", "'$HOME `id` $(id) \\ \" *'"},
        {"a\nb", "'a\nb'"},
        {"\xff\xfe", "'\xff\xfe'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(PosixShellWord(c.word), c.quoted);
    }
    EXPECT_EQ(PosixShellLine("/p q", {"perl", "-wc", "-I/p q/lib", "--", "-x.pl"}),
              "cd '/p q' && 'perl' '-wc' '-I/p q/lib' '--' '-x.pl'");
    // A folder or program that reads like an option is made a path.
    EXPECT_EQ(PosixShellLine("-d", {"-perl", "-c"}), "cd './-d' && './-perl' '-c'");
}

TEST(CmdLine, QuotedForTheRuntimeAndForCmd) {
    struct Case {
        std::string argument;
        std::optional<std::string> quoted;
    };
    const Case cases[] = {
        {"-wc", R"(^"-wc^")"},
        {"", R"(^"^")"},
        {R"(C:\My Dir\a.pl)", R"(^"C:\My Dir\a.pl^")"},
        {R"(C:\lib\)", R"(^"C:\lib\\^")"},      // a trailing run doubled
        {R"(say "hi")", R"(^"say \^"hi\^"^")"}, // quotes escaped twice over
        {R"(a\"b)", R"(^"a\\\^"b^")"},          // backslashes before a quote
        {"%PATH%!x!", R"(^"^%PATH^%^!x^!^")"},  // no expansion
        {"a & b | c < d > e ^ (f)", R"(^"a ^& b ^| c ^< d ^> e ^^ ^(f^)^")"},
        {"a\nb", std::nullopt},
        {"a\rb", std::nullopt},
        {"a\0b"s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CmdArgument(c.argument), c.quoted);
    }
    EXPECT_EQ(CmdLine(R"(C:\p & q)", {R"(C:\Perl (x86)\perl.exe)", "-wc", "--", R"(C:\p\a.pl)"}),
              R"(cd /d "C:\p & q" && "C:\Perl (x86)\perl.exe" ^"-wc^" ^"--^" ^"C:\p\a.pl^")");
    // cmd cannot enter a share's folder with cd; pushd lends it a drive letter.
    EXPECT_EQ(
        CmdLine(R"(\\server\share\p q)",
                {R"(C:\Perl\perl.exe)", "--", R"(\\server\share\p q\a.pl)"}),
        R"(pushd "\\server\share\p q" && "C:\Perl\perl.exe" ^"--^" ^"\\server\share\p q\a.pl^")");
    // What a quoted folder or program name cannot carry.
    EXPECT_EQ(CmdLine(R"(C:\100%)", {"perl"}), std::nullopt);
    EXPECT_EQ(CmdLine(R"(C:\p)", {"pe\"rl"}), std::nullopt);
    EXPECT_EQ(CmdLine(R"(C:\p)", {"perl", "a\nb"}), std::nullopt);
    EXPECT_EQ(CmdLine(R"(C:\p)", {}), std::nullopt);
}

} // namespace
} // namespace vantrel::core

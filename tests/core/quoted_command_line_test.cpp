#include "core/quoted_command_line.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using Arguments = std::vector<std::string>;

// How the Microsoft C runtime splits a command line into argv (its documented rules, for
// lines without "" inside a quoted run, which QuotedCommandLine never writes): blanks are
// spaces and tabs; 2n backslashes before a quote give n backslashes and the quote opens or
// closes a quoted run; 2n+1 give n backslashes and a literal quote; other backslashes are
// literal.
Arguments SplitAsRuntime(const std::string& line) {
    Arguments arguments;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size())
            return arguments;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1)
                    argument += '"';
                else
                    quoted = !quoted;
                ++i;
            } else {
                argument.append(backslashes, '\\');
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')))
                    argument += line[i++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

TEST(QuotedCommandLine, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* name;
        Arguments arguments;
        const char* line;
    };
    const Case cases[] = {
        {"plain words", {"code", "-g", "a.pl:3"}, "code -g a.pl:3"},
        {"program path with blanks",
         {R"(C:\Program Files\Notepad++\notepad++.exe)", "-n7"},
         R"("C:\Program Files\Notepad++\notepad++.exe" -n7)"},
        {"backslashes without a quote stay single", {"ed", R"(C:\a\\b\)"}, R"(ed C:\a\\b\)"},
        {"empty argument", {"ed", "", "x"}, R"(ed "" x)"},
        {"inner quote", {"ed", R"(say "hi")"}, R"(ed "say \"hi\"")"},
        {"backslashes before an inner quote", {"ed", R"(a\\"b)"}, R"(ed "a\\\\\"b")"},
        {"trailing backslash in a quoted folder", {"ed", R"(C:\my dir\)"}, R"(ed "C:\my dir\\")"},
        {"tab", {"ed", "a\tb"}, "ed \"a\tb\""},
        {"shell characters are nothing special", {"ed", "a;b", "$x", "&|<>^%"}, "ed a;b $x &|<>^%"},
        {"no arguments", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedCommandLine(c.arguments), c.line) << c.name;
    }
}

TEST(QuotedCommandLine, TheRuntimeSplitsItBackIntoTheSameArguments) {
    const Arguments arguments{
        "prog",
        "",
        " ",
        "a b",
        "\"",
        "\\",
        "\\\\",
        "\\\"",
        "a\\\\\\\"b c",
        "end\\\\",
        "end \\\\",
        "\"\"",
        "tab\there",
        "line\nbreak",
        "\xE6\x97\xA5\xE6\x9C\xAC \xE8\xAA\x9E.pl", // 日本 語.pl
        R"(x"; rm -rf ~; echo "$(id))",
    };
    EXPECT_EQ(SplitAsRuntime(QuotedCommandLine(arguments)), arguments);
}

} // namespace
} // namespace vantrel::core

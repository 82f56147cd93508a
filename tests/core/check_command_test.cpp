/*
 * Checks how a perl command is built from an option text and a script path, both as one line of
 * text and as a list of arguments. One table feeds two tests: the first compares both forms with
 * written-out values, the second splits the text again and expects the same list. The last test
 * splits a text given directly.
 */
#include "core/check_command.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using Arguments = std::vector<std::string>;

struct CheckCase {
    const char* name;
    std::string option;
    std::string path;
    std::string text;
    Arguments arguments;
};

// The text carries the option as given with one blank on each side, so an empty option leaves two
// blanks before the "--". The list holds just the option's words with their quotes removed, and
// none at all when the option is empty or blank.
const CheckCase kCheckCases[] = {
    {"warnings option",
     "-wc",
     R"(C:\My Dir\a.pl)",
     R"(perl -wc -- "C:\My Dir\a.pl")",
     {"perl", "-wc", "--", R"(C:\My Dir\a.pl)"}},
    {"empty option", "", "p", "perl  -- \"p\"", {"perl", "--", "p"}},
    {"blank option", " \t ", "p", "perl  \t  -- \"p\"", {"perl", "--", "p"}},
    {"several option words",
     "-w  -c",
     "a.pl",
     "perl -w  -c -- \"a.pl\"",
     {"perl", "-w", "-c", "--", "a.pl"}},
    {"quoted option word",
     R"(-I"my lib" -c)",
     "a.pl",
     R"(perl -I"my lib" -c -- "a.pl")",
     {"perl", "-Imy lib", "-c", "--", "a.pl"}},
    {"path of blanks", "-c", "  ", "perl -c -- \"  \"", {"perl", "-c", "--", "  "}},
    // A script whose name reads like options stays a script.
    {"path that looks like an option",
     "-wc",
     "-eBEGIN{print STDERR q{INJECTED}}.pl",
     "perl -wc -- \"-eBEGIN{print STDERR q{INJECTED}}.pl\"",
     {"perl", "-wc", "--", "-eBEGIN{print STDERR q{INJECTED}}.pl"}},
    {"multi-byte path",
     "-c",
     "\xE6\x97\xA5 \xE6\x9C\xAC.pl",
     "perl -c -- \"\xE6\x97\xA5 \xE6\x9C\xAC.pl\"",
     {"perl", "-c", "--", "\xE6\x97\xA5 \xE6\x9C\xAC.pl"}},
    // The text form cannot carry such a path intact; the argument form does.
    {"path holding a quote",
     "-c",
     R"(a" b.pl)",
     R"(perl -c -- "a" b.pl")",
     {"perl", "-c", "--", R"(a" b.pl)"}},
};

TEST(MakeCheckCommandLine, BuildsTextAndArguments) {
    for (const CheckCase& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = MakeCheckCommandLine(c.option, c.path);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.arguments, c.arguments);
    }
}

TEST(MakeCheckCommandLine, BothFormsAgreeForPathsWithoutQuotes) {
    for (const CheckCase& c : kCheckCases) {
        // In the text, the quote in a" b.pl ends the quoted stretch early and the blank after it
        // splits the path in two, so the two forms cannot agree.
        if (c.path.find('"') != std::string::npos) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const CommandLine line = MakeCheckCommandLine(c.option, c.path);
        EXPECT_EQ(CommandLineFromText(line.text).arguments, line.arguments);
    }
}

TEST(CommandLineFromText, KeepsTheTextAndSplitsEveryWord) {
    const std::string text = R"(perl -wc "C:\My Dir\a.pl" "")";
    const CommandLine line = CommandLineFromText(text);
    EXPECT_EQ(line.text, text);
    // The empty pair of quotes yields no argument: four words written, three expected.
    EXPECT_EQ(line.arguments, (Arguments{"perl", "-wc", R"(C:\My Dir\a.pl)"}));

    EXPECT_TRUE(CommandLineFromText("").arguments.empty());
}

} // namespace
} // namespace vantrel::core

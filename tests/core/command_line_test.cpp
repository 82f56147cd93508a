/*
 * Checks how a command line is split into arguments, and how those are counted, read by index and
 * joined again. A word longer than kMaxArgumentLength is cut into several arguments, and
 * JoinArguments puts the pieces back together, so the long-word tests run both functions in turn.
 * Element 0 of a split is the program's name, which counting and joining leave out.
 */
#include "core/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string commandLine;
    Arguments expected;
};

TEST(SplitCommandLine, SplitsLikeTheProgramsStartUp) {
    const SplitCase cases[] = {
        {"empty line", "", {}},
        {"blanks only", " \t ", {}},
        {"program only", "prog", {"prog"}},
        {"quoted program name",
         R"("C:\Program Files\v.exe" a)",
         {R"(C:\Program Files\v.exe)", "a"}},
        {"quoted path with blanks", R"(prog "C:\My Dir\a.pl")", {"prog", R"(C:\My Dir\a.pl)"}},
        {"unquoted path with blanks",
         R"(prog C:\My Dir\a.pl)",
         {"prog", R"(C:\My)", R"(Dir\a.pl)"}},
        {"quoted stretch inside a word", R"(prog C:\"My Dir"\a.pl)", {"prog", R"(C:\My Dir\a.pl)"}},
        {"several quoted stretches", R"(prog "a"b"c d"e)", {"prog", "abc de"}},
        {"backslash before closing quote",
         R"(prog "C:\dir\" next)",
         {"prog", R"(C:\dir\)", "next"}},
        {"empty pair only", R"(prog "")", {"prog"}},
        {"empty pairs and blanks mixed", R"(prog "" """"  "" a)", {"prog", "a"}},
        {"empty pair before a word is dropped", R"(prog ""abc)", {"prog", "abc"}},
        {"empty pair then quoted word", R"(prog """a b")", {"prog", "a b"}},
        {"empty pair inside a word", R"(prog a""b)", {"prog", "ab"}},
        {"lone quote at the end", R"(prog a ")", {"prog", "a"}},
        {"lone quote then blank", R"(prog " )", {"prog", " "}},
        {"unclosed quote keeps blanks", "prog \"a b  ", {"prog", "a b  "}},
        {"tabs and control bytes are blanks",
         "prog\ta\x01"
         "b\x1f\r\nc",
         {"prog", "a", "b", "c"}},
        {"bytes above 0x7f are word bytes",
         "prog \xE6\x97\xA5\xE6\x9C\xAC\xC2\xA0x.pl \x80\xFF",
         {"prog", "\xE6\x97\xA5\xE6\x9C\xAC\xC2\xA0x.pl", "\x80\xFF"}},
        {"del is a word byte", "prog \x7f", {"prog", "\x7f"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitCommandLine(c.commandLine), c.expected);
    }
}

// Lengths of the arguments of a split, the program's name left out.
std::vector<std::size_t> ArgumentLengths(const Arguments& split) {
    std::vector<std::size_t> lengths;
    // Starting at 1 also covers an empty split, which gives no lengths.
    for (std::size_t i = 1; i < split.size(); ++i) {
        lengths.push_back(split[i].size());
    }
    return lengths;
}

TEST(SplitCommandLine, LongWordsAreCutAndJoinBackWhole) {
    constexpr std::size_t kMax = kMaxArgumentLength;
    struct LongCase {
        const char* name;
        std::string word;   // as written on the command line
        std::string joined; // what joining the arguments gives
        std::vector<std::size_t> lengths;
    };
    const std::string a4096(kMax, 'a');
    // Whole copies of nine bytes are added until 5000 is reached, which makes 556 copies or 5004
    // bytes. With the x after it the word has 5005, so the case expects one cut only while kMax
    // lies between 2503 and 5004.
    const std::string blanksAndLetters = [] {
        std::string s;
        while (s.size() < 5000) {
            s += "dir name ";
        }
        return s;
    }();
    // Lengths count the bytes left after the quotes are removed. In "two cuts", 2 * kMax + 1 bytes
    // give two full arguments and one of a single byte.
    const LongCase cases[] = {
        {"exactly the limit", a4096, a4096, {kMax}},
        {"one past the limit", a4096 + "b", a4096 + "b", {kMax, 1}},
        {"two cuts",
         std::string(2 * kMax + 1, 'c'),
         std::string(2 * kMax + 1, 'c'),
         {kMax, kMax, 1}},
        // The blanks after the cut stay inside the quoted run of the next argument.
        {"long quoted run",
         "\"" + blanksAndLetters + "\"x",
         blanksAndLetters + "x",
         {kMax, blanksAndLetters.size() + 1 - kMax}},
        {"cut right before a quoted run", a4096 + "\"b c\"", a4096 + "b c", {kMax, 3}},
        {"empty pair at the cut", a4096 + "\"\"b", a4096 + "b", {kMax, 1}},
        // A closing quote at the limit ends no argument: nothing is left to cut.
        {"closing quote at the limit", "\"" + a4096 + "\"", a4096, {kMax}},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The word "tail" shows that a cut does not disturb the splitting of what follows.
        const Arguments split = SplitCommandLine("prog " + c.word + " tail");
        ASSERT_FALSE(split.empty());
        EXPECT_EQ(split.back(), "tail");
        // The last argument has to go before joining, or "tail" would be appended to the word. The
        // program's name can stay, since JoinArguments skips it.
        Arguments withoutTail(split.begin(), split.end() - 1);
        EXPECT_EQ(JoinArguments(withoutTail), c.joined);
        EXPECT_EQ(ArgumentLengths(withoutTail), c.lengths);
    }
}

TEST(SplitCommandLine, LongWordsAtTheEndOfTheLine) {
    const std::string word(kMaxArgumentLength, 'a');
    // A word that exactly fills the limit at the end of the line must not leave an empty argument
    // behind it.
    EXPECT_EQ(SplitCommandLine("prog " + word), (Arguments{"prog", word}));
    EXPECT_EQ(SplitCommandLine("prog \"" + word + "\""), (Arguments{"prog", word}));

    // A quoted run left open runs to the end of the line across the cut, blanks included.
    const std::string run = word + " b c ";
    // The cut falls inside the open quote, so the second argument keeps its blanks at both ends
    // instead of splitting into b and c.
    EXPECT_EQ(SplitCommandLine("prog \"" + run), (Arguments{"prog", word, " b c "}));
}

TEST(ParamAccess, CountsAndIndexesTheArgumentsAfterTheProgram) {
    const Arguments split{"prog", "a", "b"};
    EXPECT_EQ(ParamCount(split), 2);
    EXPECT_EQ(ParamStr(split, 0), "prog");
    EXPECT_EQ(ParamStr(split, 2), "b");
    // An index past the end or below zero gives an empty string rather than an error.
    EXPECT_EQ(ParamStr(split, 3), "");
    EXPECT_EQ(ParamStr(split, -1), "");

    // With no program name to leave out, the count must stay 0 and not drop to -1.
    EXPECT_EQ(ParamCount({}), 0);
    EXPECT_EQ(ParamStr({}, 0), "");
    EXPECT_EQ(ParamCount({"prog"}), 0);
    EXPECT_EQ(ParamStr({"prog"}, 1), "");
}

TEST(JoinArguments, AppendsTheArgumentsWithoutTheProgramName) {
    // Nothing is put between the arguments, which is what restores a cut word. The price is that a
    // blank which separated two words is lost, and two scripts run together as a.plb.pl.
    EXPECT_EQ(JoinArguments(SplitCommandLine(R"(prog C:\My Dir\a.pl)")), R"(C:\MyDir\a.pl)");
    EXPECT_EQ(JoinArguments(SplitCommandLine("prog a.pl b.pl")), "a.plb.pl");
    EXPECT_EQ(JoinArguments({"prog"}), "");
    EXPECT_EQ(JoinArguments({}), "");
}

} // namespace
} // namespace vantrel::core

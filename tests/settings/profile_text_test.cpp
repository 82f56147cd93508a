// Reading and editing the text of a profile file in memory.
#include "core/profile_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantrel::core::profile {
namespace {

// A missing key and an empty value are different results: `std::nullopt` means that no such key
// was found, while "" means that the key stands there with nothing after its `=`.
struct ReadCase {
    const char* what;
    std::string text;
    std::optional<std::string> value; // of key "option" in section "start"
};

TEST(ProfileTextTest, FindsTheValueAsTheReaderSeesIt) {
    // The first section of a name decides alone. In the case of two [start] sections the first has
    // no such key, so the lookup ends with nothing and never reaches `option=3` in the second.
    const ReadCase cases[] = {
        {"plain", "[start]\r\noption=-c\r\n", "-c"},
        {"line feeds only, no final line end", "[start]\noption=-c", "-c"},
        {"names in another case", "[START]\r\nOption=-c\r\n", "-c"},
        {"blanks around names and value", "  [ start ]  \r\n\t option \t=  -c -w \t\r\n", "-c -w"},
        {"stray carriage returns are blanks", "[start]\r\r\noption=-c\r\r\n", "-c"},
        {"empty value", "[start]\r\noption=\r\n", ""},
        {"blank value", "[start]\r\noption=   \r\n", ""},
        {"double quotes removed", "[start]\r\noption=\" -c \"\r\n", " -c "},
        {"single quotes removed", "[start]\r\noption='-c'\r\n", "-c"},
        {"unmatched quotes kept", "[start]\r\noption=\"-c'\r\n", "\"-c'"},
        {"a lone quote kept", "[start]\r\noption=\"\r\n", "\""},
        {"only the first = splits", "[start]\r\noption=a=b\r\n", "a=b"},
        {"a ; in a value is part of it", "[start]\r\noption=-c ; note\r\n", "-c ; note"},
        {"text after the header's ] ignored", "[start] ; main\r\noption=-c\r\n", "-c"},
        {"byte order mark skipped", "\xEF\xBB\xBF[start]\r\noption=-c\r\n", "-c"},
        {"first of two keys", "[start]\r\noption=1\r\noption=2\r\n", "1"},
        {"first of two sections", "[start]\r\n[x]\r\noption=2\r\n[start]\r\noption=3\r\n",
         std::nullopt},
        {"key in another section", "[other]\r\noption=-c\r\n[start]\r\n", std::nullopt},
        {"key before any section", "option=-c\r\n[start]\r\n", std::nullopt},
        {"commented key", "[start]\r\n;option=-c\r\n", std::nullopt},
        {"line without =", "[start]\r\noption\r\n", std::nullopt},
        {"[ without ] does not end the section", "[start]\r\n[broken\r\noption=-c\r\n", "-c"},
        {"longer key name", "[start]\r\noptions=-c\r\n", std::nullopt},
        {"no sections at all", "option=-c", std::nullopt},
        {"empty text", "", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // The section and key are asked for in lower case throughout, so the cases with [START]
        // and Option show that names match without regard to case.
        const auto found = FindValue(c.text, "start", "option");
        // What was found is turned into an optional string before the comparison, which keeps
        // "absent" apart from "empty"; comparing plain strings would let one pass for the other.
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.value) << c.what;
    }
}

// Both texts are whole files, compared byte for byte, so a changed line end or blank anywhere in
// the file fails the case.
struct EditCase {
    const char* what;
    std::string before;
    std::string after; // once "option" in "start" is set to "-c"
};

TEST(ProfileTextTest, EditsOnlyTheOneLine) {
    // A replaced line keeps its own line end, but an added line ends in \r\n even in a file of
    // bare line feeds. Where the text before it lacks a line end, one is added first: "[x]\na=1"
    // becomes "[x]\na=1\r\n" and then the new section follows.
    const EditCase cases[] = {
        {"empty text", "", "[start]\r\noption=-c\r\n"},
        {"only a byte order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[start]\r\noption=-c\r\n"},
        {"new section after a last line without line end", "[x]\na=1",
         "[x]\na=1\r\n[start]\r\noption=-c\r\n"},
        {"new section after a line feed file", "[x]\na=1\n", "[x]\na=1\n[start]\r\noption=-c\r\n"},
        {"replaced value keeps spacing, case and line end", "[Start]\n  OPTION = -wc  \n[x]\n",
         "[Start]\n  OPTION = -c\n[x]\n"},
        {"replaced empty value", "[start]\r\noption=\r\n", "[start]\r\noption=-c\r\n"},
        {"replaced value on a last line without line end", "[start]\r\noption=-wc",
         "[start]\r\noption=-c"},
        {"new key before the blank lines that end its section", "[start]\r\na=1\r\n\r\n\r\n[x]\r\n",
         "[start]\r\na=1\r\noption=-c\r\n\r\n\r\n[x]\r\n"},
        {"new key after a comment at the end of its section", "[start]\na=1\n; note\n\n[x]\n",
         "[start]\na=1\n; note\noption=-c\r\n\n[x]\n"},
        {"new key in an empty section", "[start]\n[x]\n", "[start]\noption=-c\r\n[x]\n"},
        {"new key at the end of the text, none there", "[x]\n[start]",
         "[x]\n[start]\r\noption=-c\r\n"},
        {"only the first of two sections", "[start]\na=1\n[start]\noption=2\n",
         "[start]\na=1\noption=-c\r\n[start]\noption=2\n"},
    };
    for (const EditCase& c : cases) {
        EXPECT_EQ(SetValue(c.before, "start", "option", "-c"), c.after) << c.what;
    }
    // Blanks around a value are not stored, so repeated stores do not pile them up.
    const std::string once = SetValue("[start]\noption = x\n", "start", "option", "  -c\t");
    // The blanks of the value "  -c\t" are dropped, while those around the `=` belong to the line
    // and stay.
    EXPECT_EQ(once, "[start]\noption = -c\n");
    // Storing the same value again must give back the identical text.
    EXPECT_EQ(SetValue(once, "start", "option", "  -c\t"), once);
    // Quotes are the way to keep a blank: the outer blanks go, the quotes are stored as given, and
    // the one inside survives because reading removes only the quotes.
    EXPECT_EQ(SetValue("", "start", "option", " \"-c \" "), "[start]\r\noption=\"-c \"\r\n");
}

TEST(ProfileTextTest, RefusesWhatOneLineCannotHold) {
    // An empty value and an empty section name can be stored; an empty key, refused below, cannot.
    EXPECT_TRUE(CanStore("start", "option", ""));
    EXPECT_TRUE(CanStore("", "option", " \"quoted\" ; [x] = y"));
    // Each row is section, key and value with just one of them unfit, so a refusal can be traced
    // to that one. A line break would start a new line, a ] would end the header early, an = would
    // split the key too soon, and a leading ; or [ would turn the line into a comment or header.
    const char* refusals[][3] = {
        {"start", "option", "-wc\r\n[program]"},
        {"start", "option", "a\nb"},
        {"st]art", "option", "-c"},
        {"start", "op=tion", "-c"},
        {"start", "", "-c"},
        {"start", ";option", "-c"},
        {"start", "[option", "-c"},
        {" start", "option", "-c"},
        {"start", "option ", "-c"},
        {"start\n", "option", "-c"},
    };
    for (const auto& r : refusals) {
        EXPECT_FALSE(CanStore(r[0], r[1], r[2])) << r[0] << '|' << r[1] << '|' << r[2];
    }
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte and hold just "a".
    EXPECT_FALSE(CanStore("start", "option", std::string("a\0b", 3)));
}

} // namespace
} // namespace vantrel::core::profile

// The integer rule of the settings flags, and the message pattern filler.
#include "core/integer_text.hpp"
#include "core/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

struct Spellings {
    std::int32_t value;
    std::vector<std::string> texts;
};

TEST(ParseIntegerTest, ReadsEachSpelling) {
    const Spellings cases[] = {
        {0, {"0", "00", "0x0", "$0", "-0", "+0"}},
        {1, {"1", "+1", "  1", "0000000000001"}},
        {2, {"2"}},
        {-12, {" -12"}},
        {16, {"0x10", "0X10", "$10", "x10", "X10", "  $10", "0x00000000010"}},
        {171, {"$ab", "XaB", "0xAB"}},
        {INT32_MAX, {"2147483647", "0x7FFFFFFF"}},
        {INT32_MIN, {"-2147483648", "0x80000000"}},
        // Hexadecimal above 0x7FFFFFFF is the signed bit pattern.
        {-1, {"-1", "$FFFFFFFF", "0xffffffff"}},
    };
    for (const Spellings& c : cases) {
        for (const std::string& text : c.texts) {
            EXPECT_EQ(ParseInteger(text), c.value) << '"' << text << '"';
        }
    }
}

TEST(ParseIntegerTest, FailsOnAnythingElse) {
    // The last is a full-width digit one.
    const std::string failures[] = {
        "",           "   ",         "word",        "12a",        "0x",
        "$",          "x",           "-",           "+",          "7 ",
        "\t7",        "- 5",         "+-5",         "-$10",       "0x-1",
        "0xg",        "1.0",         "1e3",         "2147483648", "-2147483649",
        "4294967296", "99999999999", "0x100000000", "$1FFFFFFFF", "\xEF\xBC\x91"};
    for (const std::string& text : failures) {
        EXPECT_EQ(ParseInteger(text), std::nullopt) << '"' << text << '"';
    }
    EXPECT_EQ(ParseInteger(std::string("1\0", 2)), std::nullopt);
}

TEST(FillPlaceholderTest, PutsTheValueInLiterally) {
    EXPECT_EQ(FillPlaceholder("%s に書き込めません", "/home/a/Vantrel.ini"),
              "/home/a/Vantrel.ini に書き込めません");
    // A value with format directives of its own is not read as a pattern.
    EXPECT_EQ(FillPlaceholder("%s に書き込めません", "/x/%s%d%n%%/V.ini"),
              "/x/%s%d%n%%/V.ini に書き込めません");
    EXPECT_EQ(FillPlaceholder("[%s] and %s", "a"), "[a] and %s");
    EXPECT_EQ(FillPlaceholder("no placeholder", "a"), "no placeholder");
}

} // namespace
} // namespace vantrel::core

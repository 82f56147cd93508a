#include "core/byte_escape.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

using namespace std::string_literals;

struct EscapeCase {
    const char* what;
    std::string bytes;
    std::string text;
};

// Each byte that is not UTF-8 stands as U+F700 plus the byte; "\uF7FF" is written EF 9F BF.
const EscapeCase kEscapeCases[] = {
    {"empty", "", ""},
    {"ASCII with a zero byte", "a\0b.pl"s, "a\0b.pl"s},
    {"two-, three- and four-byte characters", "/srv/\u00e9/日本語/\U0001F600.pl",
     "/srv/\u00e9/日本語/\U0001F600.pl"},
    {"the edges of UTF-8", "\u0080\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010FFFF",
     "\u0080\u07ff\u0800\ud7ff\ue000\uffff\U00010000\U0010FFFF"},
    {"private use characters next to the escapes", "\uF77F\uF800\uE000", "\uF77F\uF800\uE000"},
    {"the replacement character", "\uFFFD", "\uFFFD"},
    {"lone bytes at both ends of the range",
     "a\x80"
     "b\xff.pl",
     "a\uF780b\uF7FF.pl"},
    {"a lone continuation byte", "\xbf", "\uF7BF"},
    {"lead bytes that never start a character", "\xc0\xc1\xf5\xfe", "\uF7C0\uF7C1\uF7F5\uF7FE"},
    {"a Latin-1 name", "caf\xe9.pl", "caf\uF7E9.pl"},
    {"cut off before its end",
     "\xe6\x97"
     ".pl",
     "\uF7E6\uF797.pl"},
    {"cut off at the end", "x\xf0\x9f\x98", "x\uF7F0\uF79F\uF798"},
    {"a lead byte followed by another lead", "\xe6\xe6\x97\xa5", "\uF7E6日"},
    {"overlong forms", "\xc0\xaf\xe0\x80\xaf\xf0\x80\x80\xaf",
     "\uF7C0\uF7AF\uF7E0\uF780\uF7AF\uF7F0\uF780\uF780\uF7AF"},
    {"surrogates written as UTF-8", "\xed\xa0\x80\xed\xbf\xbf",
     "\uF7ED\uF7A0\uF780\uF7ED\uF7BF\uF7BF"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\uF7F4\uF790\uF780\uF780"},
    {"the escape characters themselves", "\uF780\uF7FF", "\uF7EF\uF79E\uF780\uF7EF\uF79F\uF7BF"},
};

TEST(EscapeBytesAsText, KeepsUtf8AndEscapesEveryOtherByte) {
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(EscapeBytesAsText(c.bytes), c.text) << c.what;
        EXPECT_EQ(BytesFromEscapedText(c.text), c.bytes) << c.what;
    }
}

// A text box may hold what the program never wrote there: typed or pasted text.
TEST(BytesFromEscapedText, ReadsTheEscapeCharactersWhereverTheyStand) {
    const EscapeCase cases[] = {
        {"typed text without escapes", "日本語 の.pl", "日本語 の.pl"},
        {"an escape typed by hand", "a\xff", "a\uF7FF"},
        {"escapes that spell UTF-8", "\u00e9", "\uF7C3\uF7A9"},
        {"bytes that are not UTF-8 pass as they are", "\xff\xef\x9f", "\xff\xef\x9f"},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(BytesFromEscapedText(c.text), c.bytes) << c.what;
}

// Every string of bytes comes back exactly: all strings of up to two bytes, and all strings
// of three and four bytes made of the bytes where UTF-8's rules and the escapes' own
// encoding change.
TEST(EscapeBytesAsText, EveryStringOfBytesComesBackExactly) {
    const auto expectRoundTrip = [](const std::string& bytes) {
        const std::string text = EscapeBytesAsText(bytes);
        ASSERT_EQ(BytesFromEscapedText(text), bytes) << testing::PrintToString(bytes);
        // What a box holds is UTF-8 through and through: escaping it again changes nothing
        // unless it holds escapes.
        if (text.find("\xef\x9e") == std::string::npos &&
            text.find("\xef\x9f") == std::string::npos) {
            ASSERT_EQ(EscapeBytesAsText(text), text) << testing::PrintToString(bytes);
        }
    };
    for (int first = 0; first < 256; ++first) {
        expectRoundTrip(std::string(1, static_cast<char>(first)));
        for (int second = 0; second < 256; ++second)
            expectRoundTrip({static_cast<char>(first), static_cast<char>(second)});
    }
    const unsigned char edges[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9e, 0x9f, 0xa0, 0xbf,
                                   0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
    for (unsigned char a : edges)
        for (unsigned char b : edges)
            for (unsigned char c : edges) {
                const std::string three = {static_cast<char>(a), static_cast<char>(b),
                                           static_cast<char>(c)};
                expectRoundTrip(three);
                for (unsigned char d : edges)
                    expectRoundTrip(three + static_cast<char>(d));
            }
}

} // namespace
} // namespace vantrel::core

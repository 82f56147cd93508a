// Cutting UTF-8 text at a byte limit without splitting a character.
#include "core/utf8_cut.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

// Each row pairs a byte limit with the exact prefix expected back. When the limit falls inside a
// character, the result is shorter than the limit: "a" plus a three-byte character cut at 3 gives
// only "a".
TEST(CutUtf8Test, CutsAfterTheLastWholeCharacterWithinTheLimit) {
    const std::string two = "\xC3\xA9";          // 2 bytes
    const std::string three = "\xE6\x97\xA5";    // 3 bytes
    const std::string four = "\xF0\x9F\x90\xAA"; // 4 bytes
    const struct {
        const char* what;
        // Some literals are split in two because a hex escape takes in every hex digit after it:
        // "\xC3c" would be read as one escape, not as a byte and a letter.
        std::string text;
        std::size_t limit;
        // In malformed text the bytes around the limit decide. In F0 9F 90 61 at limit 2, the next
        // byte, 90, continues the F0 sequence, so nothing is kept; in 61 62 C3 63 at limit 3, the
        // next byte is a plain letter, so C3 stays.
        std::string cut;
    } cases[] = {
        {"shorter than the limit", "ab" + three, 9, "ab" + three},
        {"exactly the limit", "ab" + three, 5, "ab" + three},
        {"ASCII", "abcdef", 4, "abcd"},
        {"limit between characters", three + three, 3, three},
        {"two-byte character cut after its first byte", "a" + two, 2, "a"},
        {"three-byte character cut after one byte", "a" + three, 2, "a"},
        {"three-byte character cut after two bytes", "a" + three, 3, "a"},
        {"four-byte character cut after three bytes", "a" + four + "b", 4, "a"},
        {"four-byte character ending at the limit", "a" + four + "b", 5, "a" + four},
        {"first character cut", four, 3, ""},
        {"limit zero", "abc", 0, ""},
        // Malformed text: stray bytes count one byte each, and the cut moves back only over
        // the start of a character that the limit would split.
        {"lone lead byte before the limit",
         "ab\xC3"
         "c",
         3, "ab\xC3"},
        {"stray continuation bytes", "a\x80\x80\x80\x80\x80", 4, "a\x80\x80\x80"},
        {"continuation after a whole character", "a" + two + "\x80", 3, "a" + two},
        {"lead of a character too long for its bytes",
         "\xF0\x9F\x90"
         "a",
         2, ""},
        {"byte that starts no character", "a\xFF\x80", 2, "a\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutUtf8(c.text, c.limit), c.cut) << c.what;
    }
}

// Bytes of the right shape are not enough: C0 AF would decode to 2F, which fits in one byte, ED A0
// 80 to the surrogate U+D800, and F4 90 80 80 to U+110000, one past the last code point.
TEST(IsWellFormedUtf8Test, TellsWellFormedTextFromEveryKindOfBrokenSequence) {
    const struct {
        const char* what;
        // The row with a zero byte passes its length, since a plain literal would end at the zero
        // and test only "a".
        std::string text;
        bool wellFormed;
    } cases[] = {
        {"empty", "", true},
        {"ASCII with a zero byte", std::string("a\0b", 3), true},
        {"two, three and four bytes", "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x90\x8D", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"a stray continuation byte", "a\x80", false},
        {"a cut character at the end", "\xE6\x97", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"an overlong three-byte form", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"Shift-JIS", "\x93\xFA\x96\x7B", false},
        {"Latin-1", "caf\xE9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed) << c.what;
}

} // namespace
} // namespace vantrel::core

#include "core/pane_text.hpp"
#include "core/pane_text_builder.hpp"

#include "core/texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using namespace std::string_literals;

struct BytesAndText {
    std::string bytes;
    std::string text;
};

// Bytes a child may write, and the pane's text of them.
std::vector<BytesAndText> LineEndingCases() {
    return {
        {"", ""},
        {"no break", "no break"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\nb\n", "a\nb\n"},
        {"a\r\r\nb", "a\n\nb"}, // lone CR, then CR LF
        {"a\n\rb", "a\n\nb"},   // LF CR is two breaks, not one
        {"a\r\n\r\n", "a\n\n"},
        {"\r\n", "\n"},
        {"mixed\r\nends\rhere\n", "mixed\nends\nhere\n"},
        {"\t\x0b\x0c\x1b\x7f\xE6\x97\xA5\x8D\x8A", "\t\x0b\x0c\x1b\x7f\xE6\x97\xA5\x8D\x8A"},
        // A zero byte hides nothing: it shows as U+2400 and the text goes on.
        {"before\0after\r\n"s, "before\u2400after\n"},
        {"line\r\0\n"s, "line\n\u2400\n"}, // the zero byte separates CR from LF
        {"\0\0text"s, "\u2400\u2400text"},
    };
}

TEST(PaneTextFromBytes, TurnsEveryLineEndingIntoOneBreak) {
    for (const BytesAndText& c : LineEndingCases()) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(PaneTextFromBytes(c.bytes), c.text);
    }
}

// The bytes in three pieces, cut anywhere (a CR LF too): the same text, and the same lines.
TEST(PaneTextBuilder, MakesTheTextOfPiecesAsOfTheWhole) {
    for (const BytesAndText& c : LineEndingCases()) {
        const std::string_view bytes = c.bytes;
        PaneDocument whole;
        whole.SetText(c.text);
        PaneTextBuilder builder;
        for (std::size_t first = 0; first <= bytes.size(); ++first)
            for (std::size_t second = first; second <= bytes.size(); ++second) {
                SCOPED_TRACE(testing::PrintToString(c.bytes) + " cut at " + std::to_string(first) +
                             ", " + std::to_string(second));
                builder.Add(bytes.substr(0, first));
                builder.Add(bytes.substr(first, second - first));
                builder.Add(bytes.substr(second));
                EXPECT_EQ(builder.BytesAdded(), bytes.size());
                const PaneDocument built = builder.Take();
                EXPECT_EQ(built.Text(), c.text);
                ASSERT_EQ(built.LineCount(), whole.LineCount());
                for (std::size_t line = 0; line < whole.LineCount(); ++line)
                    EXPECT_EQ(built.Line(line), whole.Line(line));
            }
    }
}

TEST(WithControlPictures, ShowsEachControlCharacterAsItsPicture) {
    EXPECT_EQ(WithControlPictures("a\nb\tc\x1b\rd"), "a\u240Ab\u2409c\u241B\u240Dd");
    EXPECT_EQ(WithControlPictures("plain \xff \u65E5\u672C"), "plain \xff \u65E5\u672C");
    EXPECT_EQ(WithControlPictures(std::string("\0", 1)), "\u2400");
}

TEST(AppendPaneLine, TheLineBecomesTheLastLine) {
    const std::string notice = texts::kCaptureFailedNotice;
    EXPECT_EQ(AppendPaneLine("", notice), notice + "\n");
    EXPECT_EQ(AppendPaneLine("syntax OK\n", notice), "syntax OK\n" + notice + "\n");
    EXPECT_EQ(AppendPaneLine("partial", notice), "partial\n" + notice);
    EXPECT_EQ(AppendPaneLine("a\n\n", "b"), "a\n\nb\n");
}

TEST(TakeLine, TakesOneLineWithoutItsBreak) {
    std::string_view text = "first\r\n\nlast\r";
    EXPECT_EQ(TakeLine(text), "first");
    EXPECT_EQ(TakeLine(text), "");
    EXPECT_EQ(TakeLine(text), "last");
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(TakeLine(text), "");
}

// A pane that held a large text does not keep its room once it holds a short one; a text of
// about the same size reuses it.
TEST(ReplacePaneText, GivesBackTheRoomOfAFarLongerText) {
    std::string kept;
    ReplacePaneText(kept, std::string(8 << 20, 'x'));
    EXPECT_EQ(kept.size(), std::size_t{8} << 20);
    ReplacePaneText(kept, "short\n");
    EXPECT_EQ(kept, "short\n");
    EXPECT_LT(kept.capacity(), std::size_t{1} << 20);

    ReplacePaneText(kept, std::string(4 << 20, 'y'));
    const char* const room = kept.data();
    ReplacePaneText(kept, std::string(3 << 20, 'z'));
    EXPECT_EQ(kept, std::string(3 << 20, 'z'));
    EXPECT_EQ(kept.data(), room);
}

} // namespace
} // namespace vantrel::core

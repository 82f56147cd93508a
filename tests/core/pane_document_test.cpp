#include "core/pane_document.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

std::vector<std::string> LinesOf(const PaneDocument& document) {
    std::vector<std::string> lines;
    for (std::size_t line = 0; line < document.LineCount(); ++line)
        lines.emplace_back(document.Line(line));
    return lines;
}

using Lines = std::vector<std::string>;

TEST(PaneDocument, IndexesTheLinesOfATextAndOfWhatIsAppended) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\n", {"one", ""}},
        {"one\ntwo\n\nfour", {"one", "two", "", "four"}},
        {"\n\n", {"", "", ""}},
    };
    for (const auto& c : cases) {
        PaneDocument document;
        document.SetText(c.text);
        EXPECT_EQ(LinesOf(document), c.lines) << c.text;
        EXPECT_EQ(document.Text(), c.text);
        // The same text made by appending its parts, cut anywhere.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            PaneDocument appended;
            appended.SetText(c.text.substr(0, cut));
            appended.Append(c.text.substr(cut));
            EXPECT_EQ(LinesOf(appended), c.lines) << c.text << " cut at " << cut;
        }
    }
    PaneDocument document;
    document.SetText("a\nb\n");
    document.SetText("c");
    EXPECT_EQ(LinesOf(document), Lines{"c"}) << "nothing of the earlier text stays";
}

// Each character's cell: wide ones take two, a tab reaches the next stop, a stray byte and a
// control character one, shown as a sign of their own.
TEST(PaneDocument, LaysCharactersOutOnCells) {
    const struct {
        std::string line;
        std::vector<char32_t> shown;
        std::vector<std::size_t> cells; // where each character begins
        std::size_t width;
    } cases[] = {
        {"ab", {'a', 'b'}, {0, 1}, 2},
        {"a\tb", {'a', '\t', 'b'}, {0, 1, 8}, 9},
        {"12345678\tx",
         {'1', '2', '3', '4', '5', '6', '7', '8', '\t', 'x'},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 16},
         17},
        {"日本x", {U'日', U'本', 'x'}, {0, 2, 4}, 5},
        {"\xff!", {0xFFFD, '!'}, {0, 1}, 2},
        {"\xe6\x97", {0xFFFD, 0xFFFD}, {0, 1}, 2}, // a character cut off: two stray bytes
        {"\x1b[0m", {0x241B, '[', '0', 'm'}, {0, 1, 2, 3}, 4},
        {"\xE2\x90\x80", {0x2400}, {0}, 1},
        {"\xF0\x9F\x98\x80", {0x1F600}, {0}, 2},
    };
    for (const auto& c : cases) {
        PaneDocument document;
        document.SetText(c.line + "\n");
        std::vector<char32_t> shown;
        std::vector<std::size_t> cells;
        document.ForEachCharacter(0, 0, 1000, [&](const PaneCharacter& character) {
            shown.push_back(character.shown);
            cells.push_back(character.cell);
            EXPECT_EQ(document.CellOf({0, character.column}), character.cell);
        });
        EXPECT_EQ(shown, c.shown) << c.line;
        EXPECT_EQ(cells, c.cells) << c.line;
        EXPECT_EQ(document.CellOf(document.LineEnd(0)), c.width) << c.line;
        EXPECT_EQ(document.WidestLineCells(), c.width) << c.line;
    }
}

TEST(PaneDocument, APointGoesToTheNearestCharacterBoundary) {
    PaneDocument document;
    document.SetText("a日b\nshort");
    // Half cells: "a" covers 0-1, "日" 2-5, "b" 6-7.
    const std::size_t expected[] = {0, 1, 1, 1, 4, 4, 4, 5, 5, 5};
    for (std::size_t half = 0; half < std::size(expected); ++half)
        EXPECT_EQ(document.PlaceNear(0, half), (PanePlace{0, expected[half]})) << half;
    EXPECT_EQ(document.PlaceNear(7, 0), (PanePlace{1, 0})) << "past the last line";
}

// A line of megabytes is found in without walking it from its start, and shows the same
// characters wherever it is entered.
TEST(PaneDocument, ALongLineIsEnteredAnywhere) {
    std::string line;
    for (int i = 0; i < 400000; ++i)
        line += i % 7 == 0 ? "日" : i % 11 == 0 ? "\t" : "z";
    PaneDocument document;
    document.SetText("first\n" + line + "\nlast");
    const std::size_t width = document.CellOf(document.LineEnd(1));
    EXPECT_EQ(document.WidestLineCells(), width);
    // Walking the whole line once gives each character's cell: every entry must agree.
    std::vector<PaneCharacter> all;
    document.ForEachCharacter(1, 0, width, [&](const PaneCharacter& c) { all.push_back(c); });
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().cell + all.back().cells, width);
    for (std::size_t i = 0; i < all.size(); i += 9973) {
        const PaneCharacter& c = all[i];
        EXPECT_EQ(document.CellOf({1, c.column}), c.cell);
        EXPECT_EQ(document.PlaceNear(1, 2 * c.cell), (PanePlace{1, c.column}));
        std::vector<PaneCharacter> from;
        document.ForEachCharacter(1, c.cell, c.cell + 1,
                                  [&](const PaneCharacter& d) { from.push_back(d); });
        ASSERT_EQ(from.size(), 1u);
        EXPECT_EQ(from[0].column, c.column);
    }
    EXPECT_EQ(document.PlaceNear(1, 2 * width + 10), document.LineEnd(1));
    EXPECT_EQ(document.PreviousCharacter(document.LineEnd(1)).column, line.size() - 1);
    const auto word = document.WordAt({1, line.size() - 1});
    EXPECT_EQ(word.second, document.LineEnd(1));
}

// A long line that comes in pieces, cut anywhere (inside a character too), is indexed as the
// whole line is at once, though each piece goes on from where the last one left off.
TEST(PaneDocument, ALongLineAppendedInPiecesIsIndexedAsAWhole) {
    std::string line;
    for (int i = 0; i < 60000; ++i)
        line += i % 7 == 0 ? "日" : i % 11 == 0 ? "\t" : i % 13 == 0 ? "\xff" : "z";
    // Wide characters only: some of them cross the places where marks fall.
    for (int i = 0; i < 10000; ++i)
        line += "日";
    const std::string text = "first\n" + line + "\nlast";
    PaneDocument whole;
    whole.SetText(text);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{4095},
                                    std::size_t{4097}, std::size_t{65537}}) {
        PaneDocument appended;
        for (std::size_t at = 0; at < text.size(); at += piece)
            appended.Append(std::string_view(text).substr(at, piece));
        ASSERT_EQ(appended.Text(), text) << piece;
        ASSERT_EQ(appended.LineCount(), whole.LineCount()) << piece;
        EXPECT_EQ(appended.WidestLineCells(), whole.WidestLineCells()) << piece;
        for (std::size_t column = 0; column < line.size(); column += 997) {
            const PanePlace place = whole.PlaceNear(1, 2 * whole.CellOf({1, column}));
            EXPECT_EQ(appended.CellOf(place), whole.CellOf(place)) << piece << " at " << column;
            EXPECT_EQ(appended.PlaceNear(1, 2 * whole.CellOf(place) + 1),
                      whole.PlaceNear(1, 2 * whole.CellOf(place) + 1))
                << piece << " at " << column;
        }
        EXPECT_EQ(appended.CellOf(appended.LineEnd(1)), whole.CellOf(whole.LineEnd(1))) << piece;
    }
}

TEST(PaneDocument, AGoneTextsMemoryServesTheNextTextThatGrows) {
    DropKeptTextMemory();
    const std::string piece(std::size_t{96} << 10, 'a');
    std::uintptr_t goneAt = 0;
    {
        PaneDocument gone;
        gone.Append(piece);
        gone.Append(piece);
        goneAt = reinterpret_cast<std::uintptr_t>(gone.Text().data());
    }
    PaneDocument next;
    next.Append("first\n");
    next.Append(piece); // outgrows its own memory: takes the gone text's, its start kept
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next.Text().data()), goneAt);
    EXPECT_EQ(next.Text(), "first\n" + piece);
    EXPECT_EQ(next.LineCount(), 2u);
    EXPECT_EQ(next.Line(1).size(), piece.size());
    DropKeptTextMemory();
}

TEST(PaneDocument, TheSelectionGivesTheTextWithTheLineBreaksAsked) {
    PaneDocument document;
    document.SetText("one\ntwo \xff\n\nfour");
    EXPECT_FALSE(document.HasSelection());
    document.SelectAll();
    EXPECT_EQ(document.SelectedText("\n"), "one\ntwo \xff\n\nfour");
    EXPECT_EQ(document.SelectedText("\r\n"), "one\r\ntwo \xff\r\n\r\nfour");
    // Backwards from inside the second line to inside the first.
    document.Select({1, 2}, {0, 1});
    EXPECT_EQ(document.SelectedText("\r\n"), "ne\r\ntw");
    EXPECT_EQ(document.SelectedColumns(0), (std::pair<std::size_t, std::size_t>{1, 4}))
        << "past the end: the break is selected";
    EXPECT_EQ(document.SelectedColumns(1), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(document.SelectedColumns(2), (std::pair<std::size_t, std::size_t>{0, 0}));
    // A place inside a character or past the text is taken to a valid one.
    document.SetText("日本\nx");
    document.Select({0, 1}, {9, 9});
    EXPECT_EQ(document.Anchor(), (PanePlace{0, 0}));
    EXPECT_EQ(document.Caret(), (PanePlace{1, 1}));
    document.MoveCaret({0, 4}, false);
    EXPECT_EQ(document.Caret(), (PanePlace{0, 3}));
    EXPECT_FALSE(document.HasSelection());
}

TEST(PaneDocument, TheKeyboardMovesByCharacterAndByWord) {
    PaneDocument document;
    document.SetText("my $x = \xff\xe6\x97\xa5;\nfoo_bar  baz");
    // By character, over a stray byte and a character of three bytes, and across the break.
    std::vector<std::size_t> columns;
    for (PanePlace at{0, 8}; at.line == 0; at = document.NextCharacter(at))
        columns.push_back(at.column);
    EXPECT_EQ(columns, (std::vector<std::size_t>{8, 9, 12, 13}));
    EXPECT_EQ(document.NextCharacter({0, 13}), (PanePlace{1, 0}));
    EXPECT_EQ(document.PreviousCharacter({1, 0}), (PanePlace{0, 13}));
    EXPECT_EQ(document.PreviousCharacter({0, 12}), (PanePlace{0, 9}));
    EXPECT_EQ(document.PreviousCharacter({0, 9}), (PanePlace{0, 8}));
    EXPECT_EQ(document.PreviousCharacter({0, 0}), (PanePlace{0, 0}));
    EXPECT_EQ(document.NextCharacter(document.End()), document.End());
    // By word.
    EXPECT_EQ(document.NextWord({1, 0}), (PanePlace{1, 9}));
    EXPECT_EQ(document.NextWord({1, 9}), (PanePlace{1, 12}));
    EXPECT_EQ(document.PreviousWord({1, 12}), (PanePlace{1, 9}));
    EXPECT_EQ(document.PreviousWord({1, 9}), (PanePlace{1, 0}));
    EXPECT_EQ(document.PreviousWord({1, 0}), (PanePlace{0, 13}));
    EXPECT_EQ(document.WordAt({1, 3}), (std::pair<PanePlace, PanePlace>{{1, 0}, {1, 7}}));
    EXPECT_EQ(document.WordAt({0, 3}), (std::pair<PanePlace, PanePlace>{{0, 3}, {0, 4}}))
        << "the sigil is a run of its own";
    EXPECT_EQ(document.WordAt({1, 12}), (std::pair<PanePlace, PanePlace>{{1, 9}, {1, 12}}))
        << "at the end of the line: the word before";
}

} // namespace
} // namespace vantrel::core

// The text of a read-only result pane, kept once with an index of where its lines begin, laid
// out on a grid of fixed-width cells, with the user's selection.
//
// A pane may hold tens of megabytes, or one line of millions of characters. A toolkit's own
// text widget lays all of it out before it shows any, which takes seconds to minutes and much
// memory. Here the text is indexed once (a pass at the speed of a memory scan) and a view
// shapes and draws only the lines and columns on screen, as viewers of large log files do.
//
// Every character takes one cell, or two for an East Asian wide one; a tab reaches the next
// multiple of kTabCells. A byte that is not part of a well-formed UTF-8 character is one cell,
// as is a control character (shown as its picture, U+2400 and on). The view puts each
// character at its cell, so that what it draws, the place a click means and the selection
// always agree, whatever the fonts make of a character.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/pane_text_memory.hpp"
#include "core/text_lines.hpp"

namespace vantrel::core {

inline constexpr std::size_t kTabCells = 8;

// A place in the text: a line (from 0) and a byte offset into it, at a character's start.
struct PanePlace {
    std::size_t line = 0;
    std::size_t column = 0;
    friend auto operator<=>(const PanePlace&, const PanePlace&) = default;
};

// One character of a line as a view draws it.
struct PaneCharacter {
    char32_t shown = 0;     // what to draw: the character, a control picture, or U+FFFD
    std::size_t column = 0; // its first byte in the line
    std::size_t bytes = 1;  // its length in the line
    std::size_t cell = 0;   // its first cell
    std::size_t cells = 1;  // cells it takes (a tab: up to the next tab stop)
    bool tab = false;       // a tab: nothing to draw
};

class PaneDocument {
public:
    PaneDocument();

    // The text becomes `text`, whose lines end in "\n" (the last one may have none). The
    // selection goes to the start. Costs one pass over the text.
    void SetText(std::string text);
    // Appends `more` to the text, as SetText(Text() + more) would, indexing only the new
    // part (a long last line goes on from its last mark); the selection stays.
    void Append(std::string_view more);
    const std::string& Text() const { return text_.Text(); }
    // Hands the text over; the document is left empty.
    std::string ReleaseText();

    // At least one: an empty text has one empty line, as does a text ending in "\n" after
    // its last line.
    std::size_t LineCount() const { return starts_.size(); }
    // Where each line begins in Text().
    LineStarts LineStartsOfText() const { return starts_; }
    // Line `line` without its "\n".
    std::string_view Line(std::size_t line) const;
    // The cells of the widest line.
    std::size_t WidestLineCells() const { return widestCells_; }

    // The cell where the character at `place` begins (the line's end: its width).
    std::size_t CellOf(PanePlace place) const;
    // The character boundary of `line` nearest to the point `halfCells` half cells from its
    // start (a click on a character's right half goes after it); the line's end beyond its
    // last cell. A line past the last is the last.
    PanePlace PlaceNear(std::size_t line, std::size_t halfCells) const;
    // Calls `draw` for each character of `line` that takes any of the cells from `firstCell`
    // up to (not including) `endCell`, in order.
    void ForEachCharacter(std::size_t line, std::size_t firstCell, std::size_t endCell,
                          const std::function<void(const PaneCharacter&)>& draw) const;

    // The selection runs from the anchor to the caret (either may come first); empty when
    // they are one place.
    PanePlace Anchor() const { return anchor_; }
    PanePlace Caret() const { return caret_; }
    bool HasSelection() const { return anchor_ != caret_; }
    // Puts the caret at `place` (made a valid place first); `extend` keeps the anchor where it
    // is, otherwise the anchor moves along and nothing is selected.
    void MoveCaret(PanePlace place, bool extend);
    void Select(PanePlace anchor, PanePlace caret);
    void SelectAll();
    // The selected columns of `line`: [first, second). `second` is past the line's end when
    // the selection goes on past its line break.
    std::pair<std::size_t, std::size_t> SelectedColumns(std::size_t line) const;
    // The selected text, each line break written as `lineBreak`.
    std::string SelectedText(std::string_view lineBreak) const;

    // Places the keyboard moves to.
    PanePlace NextCharacter(PanePlace place) const;
    PanePlace PreviousCharacter(PanePlace place) const;
    PanePlace NextWord(PanePlace place) const;
    PanePlace PreviousWord(PanePlace place) const;
    PanePlace LineEnd(std::size_t line) const { return {line, Line(line).size()}; }
    PanePlace End() const { return LineEnd(LineCount() - 1); }
    // The word (letters, digits and "_", or a run of other characters but blanks, or one
    // blank) around `place`: its start and end.
    std::pair<PanePlace, PanePlace> WordAt(PanePlace place) const;

private:
    // The character starting at `column` of `line` (which must be before its end), with the
    // cell where it begins.
    PaneCharacter CharacterAt(std::string_view line, std::size_t column, std::size_t cell) const;
    // A place of a character boundary at or before `place`, inside the text.
    PanePlace Valid(PanePlace place) const;
    // Where the search for the character at a cell or byte of a long line can start.
    struct Mark {
        std::size_t column = 0;
        std::size_t cell = 0;
    };
    Mark MarkBeforeColumn(std::size_t line, std::size_t column) const;
    Mark MarkBeforeCell(std::size_t line, std::size_t cell) const;
    // Indexes the lines from `offset` (a line's start) to the end, the first of them from
    // `resume` on (a character boundary in it, with its cell, where its marks end).
    void IndexFrom(std::size_t offset, Mark resume);

    PaneTextMemory text_;
    std::vector<std::uint32_t> starts_; // where each line begins in text_
    std::size_t widestCells_ = 0;
    std::size_t widestEndedCells_ = 0; // the widest of the lines before the last
    // For each line longer than a mark's spacing, a character boundary near each multiple of
    // it, with its cell: finding a place in a line of millions of characters walks at most
    // one spacing from a mark.
    std::unordered_map<std::size_t, std::vector<Mark>> marks_;
    PanePlace anchor_, caret_;
};

} // namespace vantrel::core

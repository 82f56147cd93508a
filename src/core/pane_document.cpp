/*
 * Turns a pane's text into positions a view can use: byte columns, grid cells, a selection and the
 * places a caret moves to. IndexFrom walks the text and fills starts_, marks_ and the widths;
 * SetText runs it over the whole text, Append from the last line on. CharacterAt decides a
 * character's length and width for indexing, drawing, clicks and caret moves alike, so they agree
 * on boundaries. Lookups in a line step forward from the nearest earlier mark. Caret moves and
 * selection ends go through Valid first, and the code after it relies on standing at a character
 * boundary.
 */
#include "core/pane_document.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/pane_text.hpp"
#include "core/utf8_cut.hpp"

namespace vantrel::core {
namespace {

// How far apart the marks of a long line are, in bytes.
constexpr std::size_t kMarkSpacing = 4096;
// The most bytes a UTF-8 character takes.
constexpr std::size_t kLongestUtf8 = 4;

constexpr char32_t kReplacement = 0xFFFD;

// Puts the payload bits together without checking them, so `length` must be the non-zero result of
// WellFormedUtf8Length for these bytes. E2 90 80 with length 3 gives 0x2000 | 0x400 | 0 = U+2400.
char32_t DecodeWellFormed(std::string_view bytes, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 |
               (byte(2) & 0x3F);
    default:
        return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
               (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// Characters that East Asian fonts draw two cells wide: the wide and full-width blocks.
bool IsWide(char32_t c) {
    struct Range {
        char32_t first, last;
    };
    // Must stay sorted and without overlaps, since the lookup below is a binary search.
    static constexpr Range kWide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
        {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // Settles everything below U+1100, Latin text included, with one comparison.
    if (c < kWide[0].first)
        return false;
    // Finds the first range that begins after `c`, which leaves the one before it as the sole
    // candidate. For U+2330 that is 0x2329 to 0x232A, which ends too early, so the character is
    // narrow.
    const auto* after = std::upper_bound(std::begin(kWide), std::end(kWide), c,
                                         [](char32_t v, const Range& r) { return v < r.first; });
    return after != std::begin(kWide) && c <= (after - 1)->last;
}

// How many of the first `size` bytes at `bytes` are printable ASCII (0x20 to 0x7E), each one
// cell, told eight at a time.
std::size_t PrintableAsciiRun(const char* bytes, std::size_t size) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
    // The sums run across the whole word, so a borrow from a byte below 0x20 or a carry out of
    // 0xFF may flag its neighbour as well. The answer stays right, because the byte that caused it
    // already makes the word fail.
    const auto outsideOf = [](const char* at) {
        std::uint64_t word;
        // `at` need not be aligned for a 64-bit read, hence the copy.
        std::memcpy(&word, at, 8);
        // A byte with its high bit set, one below 0x20, or 0x7F (which plus one is 0x80).
        return (word | (word - kOnes * 0x20) | (word + kOnes)) & kHigh;
    };
    std::size_t run = 0;
    // Four words at a time while all of them are plain, which the compiler turns into vector
    // instructions; then word by word up to the first that is not.
    for (; run + 32 <= size; run += 32) {
        if ((outsideOf(bytes + run) | outsideOf(bytes + run + 8) | outsideOf(bytes + run + 16) |
             outsideOf(bytes + run + 24)) != 0)
            break;
    }
    for (; run + 8 <= size; run += 8) {
        if (outsideOf(bytes + run) != 0)
            break;
    }
    // Takes the tail shorter than eight bytes, and finds the exact stop inside a word that failed
    // above.
    while (run < size) {
        const auto byte = static_cast<unsigned char>(bytes[run]);
        if (byte < 0x20 || byte >= 0x7F)
            break;
        ++run;
    }
    return run;
}

// Judges the character as shown, not the raw byte: U+2400 to U+243F stand for control characters
// and U+FFFD for stray bytes, so they break a word. Apart from the two blanks, the rest from
// U+0080 on counts as word characters, punctuation such as U+3001 included.
bool IsWordCharacter(char32_t c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0x80 && c != kReplacement && !(c >= 0x2400 && c < 0x2440) && c != 0x3000 &&
            c != 0x00A0);
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0;
}

// What sort of character it is for word moves: 0 blank, 1 word, 2 other.
int Kind(char32_t c) {
    return IsBlank(c) ? 0 : IsWordCharacter(c) ? 1 : 2;
}

} // namespace

PaneDocument::PaneDocument() {
    // starts_ is never empty between calls, so starts_.back() and LineCount() - 1 are defined even
    // before the first SetText.
    starts_.push_back(0);
}

void PaneDocument::SetText(std::string text) {
    // Line starts are kept as 32-bit offsets. The check comes before any member changes, so a
    // throw leaves the document as it was.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("pane text too long");
    text_ = PaneTextMemory(std::move(text));
    // A far longer earlier index is not kept.
    if (starts_.capacity() > 1024)
        std::vector<std::uint32_t>().swap(starts_);
    starts_.clear();
    marks_.clear();
    // IndexFrom only ever raises widestEndedCells_, so a wide line of the earlier text would count
    // on if this were not reset.
    widestCells_ = widestEndedCells_ = 0;
    anchor_ = caret_ = {};
    IndexFrom(0, Mark{});
}

std::string PaneDocument::ReleaseText() {
    std::string text = text_.Release();
    // Without this the line starts, marks and selection would still describe the text just handed
    // over.
    SetText({});
    return text;
}

void PaneDocument::Append(std::string_view more) {
    if (Text().size() + more.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("pane text too long");
    const std::size_t lastLine = starts_.size() - 1;
    const std::size_t from = starts_.back();
    // A long last line goes on from its last mark, so that a line that comes in pieces is
    // walked once. A mark among the text's last bytes may stand inside a character whose rest
    // comes now (its first bytes were taken for stray ones): it goes, and so do those after it.
    Mark resume;
    if (const auto found = marks_.find(lastLine); found != marks_.end()) {
        std::vector<Mark>& marks = found->second;
        // A mark stays when at least four bytes follow it. With 4098 bytes in the line a mark at
        // 4096 goes (4096 + 4 > 4098) and the line is walked from its start again; with 4100 bytes
        // it stays.
        while (!marks.empty() && from + marks.back().column + kLongestUtf8 > Text().size())
            marks.pop_back();
        if (marks.empty())
            marks_.erase(found);
        else
            resume = marks.back();
    }
    text_.Append(more);
    // IndexFrom pushes the start of the line it begins with, so leaving this entry would list the
    // line twice. The entries of earlier lines, and widestEndedCells_, still hold because their
    // bytes do not change.
    starts_.pop_back();
    IndexFrom(from, resume);
}

void PaneDocument::IndexFrom(std::size_t offset, Mark resume) {
    const char* const data = Text().data();
    const std::size_t size = Text().size();
    std::size_t start = offset;
    while (true) {
        // The cast loses nothing, as SetText and Append refuse texts whose offsets would not fit.
        starts_.push_back(static_cast<std::uint32_t>(start));
        // A line that goes on has no break before where it went on from.
        const std::size_t searchFrom = start + resume.column;
        // When the text ends in "\n", `start` equals `size` on the last round: nothing is
        // searched, and the null result makes the empty last line.
        const void* found = std::memchr(data + searchFrom, '\n', size - searchFrom);
        const std::size_t end =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - data)
                             : size;
        const std::string_view line(data + start, end - start);
        std::size_t cells = resume.cell;
        std::vector<Mark>* marks = nullptr;
        std::size_t nextMark = resume.column + kMarkSpacing;
        // A line of up to 4096 bytes gets no entry, since walking it from the start costs no more
        // than one spacing. The key is the index of the line just pushed, so a last line that
        // grows finds its kept marks here and adds to them.
        if (line.size() > kMarkSpacing)
            marks = &marks_[starts_.size() - 1];
        for (std::size_t column = resume.column; column < line.size();) {
            // The run stops at the next mark, so in plain ASCII the marks fall at exactly 4096,
            // 8192 and so on. `column` is below `nextMark` here, so the length is never zero.
            const std::size_t plain = PrintableAsciiRun(
                line.data() + column,
                std::min(line.size(), marks != nullptr ? nextMark : line.size()) - column);
            if (plain > 0) {
                cells += plain;
                column += plain;
            } else {
                const PaneCharacter character = CharacterAt(line, column, cells);
                cells += character.cells;
                column += character.bytes;
            }
            // A longer character can step over the target, and the mark then lands up to three
            // bytes past it. In a line of three-byte wide characters the first mark is at column
            // 4098 (1366 characters), cell 2732, and the next is due from 8194.
            if (marks != nullptr && column >= nextMark) {
                marks->push_back({column, cells});
                nextMark = column + kMarkSpacing;
            }
        }
        // The resume point belongs to the first line alone; those after it are walked from column
        // 0.
        resume = {};
        if (found == nullptr) {
            // The last line may still grow: the widest ended line is kept apart from it.
            widestCells_ = std::max(widestEndedCells_, cells);
            break;
        }
        widestEndedCells_ = std::max(widestEndedCells_, cells);
        start = end + 1;
    }
}

std::string_view PaneDocument::Line(std::size_t line) const {
    if (line >= starts_.size())
        return {};
    const std::size_t start = starts_[line];
    const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] - 1 : Text().size();
    return std::string_view(Text()).substr(start, end - start);
}

// `cell` affects the result's width only for a tab; callers that need just the length or the shown
// character may pass 0. `bytes` and `cells` come out as at least 1, so a walk that adds them moves
// on at each step.
PaneCharacter PaneDocument::CharacterAt(std::string_view line, std::size_t column,
                                        std::size_t cell) const {
    PaneCharacter character;
    character.column = column;
    character.cell = cell;
    const auto byte = static_cast<unsigned char>(line[column]);
    if (byte < 0x80) {
        character.shown = byte;
        if (byte == '\t') {
            character.tab = true;
            // A tab at cell 5 takes 3 cells; one at cell 8 takes a full 8, never 0.
            character.cells = kTabCells - cell % kTabCells;
        } else if (byte < 0x20 || byte == 0x7F) {
            character.shown = ControlPicture(byte);
        }
        return character;
    }
    const std::size_t length = WellFormedUtf8Length(line.substr(column));
    // A stray byte keeps the defaults of one byte and one cell, so the walk tries again at the
    // very next byte and can find a whole character there.
    if (length == 0) {
        character.shown = kReplacement;
        return character;
    }
    character.bytes = length;
    character.shown = DecodeWellFormed(line.substr(column), length);
    if (IsWide(character.shown))
        character.cells = 2;
    return character;
}

PaneDocument::Mark PaneDocument::MarkBeforeColumn(std::size_t line, std::size_t column) const {
    const auto found = marks_.find(line);
    // No entry means a short line or one that does not exist; the zero mark is the line's start.
    if (found == marks_.end())
        return {};
    const std::vector<Mark>& marks = found->second;
    // Finds the first mark past `column`, so the one before it is at or before `column`. With
    // marks at 4096 and 8192, column 5000 gives 4096, column 8192 gives 8192, and column 100 gives
    // the line's start.
    const auto after = std::upper_bound(marks.begin(), marks.end(), column,
                                        [](std::size_t c, const Mark& m) { return c < m.column; });
    return after == marks.begin() ? Mark{} : *(after - 1);
}

PaneDocument::Mark PaneDocument::MarkBeforeCell(std::size_t line, std::size_t cell) const {
    const auto found = marks_.find(line);
    if (found == marks_.end())
        return {};
    const std::vector<Mark>& marks = found->second;
    // Each character takes at least one cell, so the marks ascend by cell as they do by column and
    // the same search works.
    const auto after = std::upper_bound(marks.begin(), marks.end(), cell,
                                        [](std::size_t c, const Mark& m) { return c < m.cell; });
    return after == marks.begin() ? Mark{} : *(after - 1);
}

std::size_t PaneDocument::CellOf(PanePlace place) const {
    const std::string_view line = Line(place.line);
    const std::size_t target = std::min(place.column, line.size());
    Mark mark = MarkBeforeColumn(place.line, target);
    // Whole characters are stepped over, so a column inside a character gives the cell after that
    // character.
    while (mark.column < target) {
        const PaneCharacter character = CharacterAt(line, mark.column, mark.cell);
        mark.column += character.bytes;
        mark.cell += character.cells;
    }
    return mark.cell;
}

PanePlace PaneDocument::PlaceNear(std::size_t line, std::size_t halfCells) const {
    line = std::min(line, LineCount() - 1);
    const std::string_view text = Line(line);
    const std::size_t cell = halfCells / 2;
    Mark mark = MarkBeforeCell(line, cell);
    while (mark.column < text.size()) {
        const PaneCharacter character = CharacterAt(text, mark.column, mark.cell);
        if (cell < mark.cell + character.cells) {
            // Compares with the character's middle, in half cells. A wide character at cell 4 has
            // its middle at 2 * 4 + 2 = 10: a click at 9 goes before it, one at 10 after it.
            const bool after = halfCells >= 2 * mark.cell + character.cells;
            return {line, after ? mark.column + character.bytes : mark.column};
        }
        mark.column += character.bytes;
        mark.cell += character.cells;
    }
    return {line, text.size()};
}

void PaneDocument::ForEachCharacter(std::size_t line, std::size_t firstCell, std::size_t endCell,
                                    const std::function<void(const PaneCharacter&)>& draw) const {
    const std::string_view text = Line(line);
    Mark mark = MarkBeforeCell(line, firstCell);
    while (mark.column < text.size() && mark.cell < endCell) {
        const PaneCharacter character = CharacterAt(text, mark.column, mark.cell);
        // A character that begins left of `firstCell` but reaches into it is drawn too, with its
        // own cell. With `firstCell` 10, a tab over cells 8 to 15 is passed on with cell 8, so
        // `draw` must cope with a cell before the range.
        if (mark.cell + character.cells > firstCell)
            draw(character);
        mark.column += character.bytes;
        mark.cell += character.cells;
    }
}

PanePlace PaneDocument::Valid(PanePlace place) const {
    if (place.line >= LineCount())
        return End();
    const std::string_view line = Line(place.line);
    if (place.column >= line.size())
        return {place.line, line.size()};
    // Back to the start of the character the column falls in.
    Mark mark = MarkBeforeColumn(place.line, place.column);
    // The loop ends because the column is inside the line, so some character covers it. If a
    // two-byte character begins at column 1, column 2 gives 1 + 2 > 2 and goes back to 1.
    while (true) {
        const PaneCharacter character = CharacterAt(line, mark.column, mark.cell);
        if (mark.column + character.bytes > place.column)
            return {place.line, mark.column};
        mark.column += character.bytes;
        mark.cell += character.cells;
    }
}

void PaneDocument::MoveCaret(PanePlace place, bool extend) {
    caret_ = Valid(place);
    if (!extend)
        anchor_ = caret_;
}

void PaneDocument::Select(PanePlace anchor, PanePlace caret) {
    anchor_ = Valid(anchor);
    caret_ = Valid(caret);
}

void PaneDocument::SelectAll() {
    anchor_ = {};
    caret_ = End();
}

std::pair<std::size_t, std::size_t> PaneDocument::SelectedColumns(std::size_t line) const {
    // Places compare by line and then by column, so this gives the same range whichever way the
    // selection was made.
    const PanePlace first = std::min(anchor_, caret_);
    const PanePlace last = std::max(anchor_, caret_);
    if (line < first.line || line > last.line || first == last)
        return {0, 0};
    const std::size_t begin = line == first.line ? first.column : 0;
    // The extra column stands for the line break. An empty line in the middle of a selection gives
    // {0, 1}, which keeps it apart from {0, 0}, nothing selected.
    const std::size_t end = line == last.line ? last.column : Line(line).size() + 1;
    return {begin, end};
}

std::string PaneDocument::SelectedText(std::string_view lineBreak) const {
    const PanePlace first = std::min(anchor_, caret_);
    const PanePlace last = std::max(anchor_, caret_);
    const std::size_t from = starts_[first.line] + first.column;
    const std::size_t to = starts_[last.line] + last.column;
    std::string text;
    // The stored text already has "\n" for its breaks, so the selection is one stretch of it and
    // needs no joining.
    if (lineBreak == "\n")
        return Text().substr(from, to - from);
    // `to - from` already counts one byte for each stored break, so the room is slightly more than
    // needed: "ab\ncd" with "\r\n" reserves 7 bytes and fills 6.
    text.reserve(to - from + (last.line - first.line) * lineBreak.size());
    for (std::size_t line = first.line; line <= last.line; ++line) {
        const std::string_view whole = Line(line);
        const std::size_t begin = line == first.line ? first.column : 0;
        const std::size_t end = line == last.line ? last.column : whole.size();
        text.append(whole.substr(begin, end - begin));
        if (line != last.line)
            text.append(lineBreak);
    }
    return text;
}

PanePlace PaneDocument::NextCharacter(PanePlace place) const {
    place = Valid(place);
    const std::string_view line = Line(place.line);
    if (place.column < line.size())
        return {place.line, place.column + CharacterAt(line, place.column, 0).bytes};
    // From a line's end the step crosses the line break; at the end of the text the place stays.
    return place.line + 1 < LineCount() ? PanePlace{place.line + 1, 0} : place;
}

PanePlace PaneDocument::PreviousCharacter(PanePlace place) const {
    place = Valid(place);
    if (place.column == 0)
        return place.line > 0 ? LineEnd(place.line - 1) : place;
    // A well-formed character ends right before the place when its lead byte is at most four
    // bytes back and its length reaches the place; otherwise the byte before is one of its
    // own. A lead byte cannot lie inside another character, so this is where a walk from the
    // line's start would have put the boundary too.
    const std::string_view line = Line(place.line);
    for (std::size_t back = 1; back <= 4 && back <= place.column; ++back) {
        const auto byte = static_cast<unsigned char>(line[place.column - back]);
        // A continuation byte cannot begin a character, so the search goes on further back.
        if ((byte & 0xC0) == 0x80)
            continue;
        // After C3 A9, `back` 2 meets C3 with length 2, and the step is two bytes. After C3 A9 A9,
        // `back` 3 meets C3, whose length is still 2, so the last A9 is a stray byte and the step
        // is one.
        if (WellFormedUtf8Length(line.substr(place.column - back)) == back)
            return {place.line, place.column - back};
        break;
    }
    return {place.line, place.column - 1};
}

PanePlace PaneDocument::NextWord(PanePlace place) const {
    place = Valid(place);
    const std::string_view line = Line(place.line);
    if (place.column >= line.size())
        return NextCharacter(place);
    // Over the run the place is in, then over the blanks after it.
    const int kind = Kind(CharacterAt(line, place.column, 0).shown);
    std::size_t column = place.column;
    while (column < line.size()) {
        const PaneCharacter character = CharacterAt(line, column, 0);
        if (Kind(character.shown) != kind)
            break;
        column += character.bytes;
    }
    while (column < line.size()) {
        const PaneCharacter character = CharacterAt(line, column, 0);
        if (!IsBlank(character.shown))
            break;
        column += character.bytes;
    }
    return {place.line, column};
}

PanePlace PaneDocument::PreviousWord(PanePlace place) const {
    place = Valid(place);
    if (place.column == 0)
        return PreviousCharacter(place);
    const std::string_view line = Line(place.line);
    // Back over the blanks before the place, then to the start of the run before them.
    PanePlace at = place;
    while (at.column > 0) {
        const PanePlace before = PreviousCharacter(at);
        if (!IsBlank(CharacterAt(line, before.column, 0).shown))
            break;
        at = before;
    }
    if (at.column == 0)
        return at;
    // The character before `at` is not a blank now, so its kind names the run to cross. From
    // column 5 of "foo  bar" the blanks lead back to 3 and the run to 0.
    const int kind = Kind(CharacterAt(line, PreviousCharacter(at).column, 0).shown);
    while (at.column > 0) {
        const PanePlace before = PreviousCharacter(at);
        if (Kind(CharacterAt(line, before.column, 0).shown) != kind)
            break;
        at = before;
    }
    return at;
}

std::pair<PanePlace, PanePlace> PaneDocument::WordAt(PanePlace place) const {
    place = Valid(place);
    const std::string_view line = Line(place.line);
    if (line.empty())
        return {place, place};
    // At the line's end there is no character to look at, so the last one of the line is taken;
    // the line is not empty here, so this stays on it.
    if (place.column >= line.size())
        place = PreviousCharacter(place);
    const int kind = Kind(CharacterAt(line, place.column, 0).shown);
    PanePlace begin = place;
    // A blank is not widened to its neighbours: begin and end enclose that one character. In "a ==
    // b" column 2 gives columns 2 to 4.
    if (kind != 0) {
        while (begin.column > 0) {
            const PanePlace before = PreviousCharacter(begin);
            if (Kind(CharacterAt(line, before.column, 0).shown) != kind)
                break;
            begin = before;
        }
    }
    PanePlace end = {place.line, place.column + CharacterAt(line, place.column, 0).bytes};
    if (kind != 0) {
        while (end.column < line.size()) {
            const PaneCharacter character = CharacterAt(line, end.column, 0);
            if (Kind(character.shown) != kind)
                break;
            end.column += character.bytes;
        }
    }
    return {begin, end};
}

} // namespace vantrel::core

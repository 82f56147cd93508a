/*
 * Turns the lines of a document that fall in a screen rectangle into rows of UTF-16 text with
 * pixel positions, and draws such rows with GDI. RowsOnScreen takes each line's colour from the
 * colour runs, gathers its characters with their advances and then works out its selected pixels;
 * PaintRows works from those rows alone and never looks at the document. Horizontal positions are
 * cells times the cell width, so the cell size has to be measured in the font that draws.
 */
#include "platform/win32/pane_win32_paint.hpp"

#include <algorithm>
#include <optional>

#include "platform/win32/controls_win32_peer.hpp"
#include "platform/win32/toolkit_win32_font.hpp"

namespace vantrel::platform::win32 {
namespace {

// Under Wine the registry maps this face to an installed fixed-pitch Japanese one
// (scripts/wine-japanese-fonts.sh).
constexpr const wchar_t* kPaneFontFace = L"ＭＳ ゴシック";

using UniqueMemoryDc = UniqueObject<HDC, &::DeleteDC>;

COLORREF TextColourOf(TTextColour colour) {
    return colour == TTextColour::Default ? ::GetSysColor(COLOR_WINDOWTEXT) : ColourRefOf(colour);
}

// The pixel of `cell` on screen, kept within a cell of the screen's edges: a place far off
// screen in a long line does not overflow.
int PixelOfCell(std::size_t cell, const PaneScreen& screen) {
    // Signed, since a cell left of the view comes out below 0: with first cell 10 and cells 8
    // pixels wide, cell 12 is at 16 and cell 9 at -8.
    const long long pixel =
        (static_cast<long long>(cell) - static_cast<long long>(screen.firstCell)) *
        screen.cell.width;
    return static_cast<int>(
        std::clamp<long long>(pixel, -screen.cell.width, screen.width + screen.cell.width));
}

void AddCharacter(PaneRow& row, char32_t shown, INT advance) {
    // U+20BB7, for example, leaves 0x10BB7 above the base and becomes D842 DFB7.
    if (shown >= 0x10000) {
        // A pair of UTF-16 units: the first carries the advance, the second none.
        const char32_t above = shown - 0x10000;
        row.text += static_cast<wchar_t>(0xD800 + (above >> 10));
        row.text += static_cast<wchar_t>(0xDC00 + (above & 0x3FF));
        // Text and advances must stay equally long: ExtTextOutW reads one advance for each UTF-16
        // unit.
        row.advances.push_back(advance);
        row.advances.push_back(0);
    } else {
        row.text += static_cast<wchar_t>(shown);
        row.advances.push_back(advance);
    }
}

// Sets the row's selected pixels from the document's byte columns. A line without selection keeps
// both at 0, which PaintRows takes as none.
void SelectCells(PaneRow& row, const core::PaneDocument& document, const PaneScreen& screen) {
    const auto [first, end] = document.SelectedColumns(row.line);
    if (first >= end)
        return;
    const std::size_t lineEnd = document.Line(row.line).size();
    const std::size_t firstCell = document.CellOf({row.line, first});
    // A selection that goes on past the line break shows one cell for it.
    const std::size_t endCell =
        end > lineEnd ? document.CellOf({row.line, lineEnd}) + 1 : document.CellOf({row.line, end});
    // With "abc" selected from column 1 on past its break, one cell a letter, cells 8 wide and the
    // view at cell 0, the selection runs from pixel 8 to 32: cells 1 and 2, and one for the break.
    row.selectionLeft = PixelOfCell(firstCell, screen);
    row.selectionRight = PixelOfCell(endCell, screen);
}

// Lays out the whole row each time and lets `clip` choose what shows, so a glyph cut by the edge
// of the selection has both its parts in the same place.
void DrawRowText(HDC dc, const PaneRow& row, COLORREF colour, const RECT& clip) {
    if (clip.left >= clip.right || row.text.empty())
        return;
    ::SetTextColor(dc, colour);
    ::ExtTextOutW(dc, row.left, row.top, ETO_CLIPPED, &clip, row.text.data(),
                  static_cast<UINT>(row.text.size()), row.advances.data());
}

} // namespace

UniqueFont MakePaneFont() {
    return MakeControlSizedFont(kPaneFontFace, FIXED_PITCH | FF_MODERN);
}

CellSize CellSizeOf(HWND window, HFONT font) {
    const WindowDc dc(window);
    if (dc.Get() == nullptr)
        return {};
    // Declared after the DC, so it is destroyed while the DC is still there.
    const SelectedObject selected(dc.Get(), font);
    SIZE digit{};
    TEXTMETRICW metrics{};
    if (!::GetTextExtentPoint32W(dc.Get(), L"0", 1, &digit) ||
        !::GetTextMetricsW(dc.Get(), &metrics))
        return {};
    // At least 1 each way, as in the default returned on failure: the callers divide by both.
    return {std::max<int>(1, digit.cx), std::max<int>(1, metrics.tmHeight)};
}

void PaneLineColours::Set(const std::vector<TTextColour>& colours) {
    runs_.clear();
    // A run begins where the colour differs from the line before: two lines of one colour and a
    // third of another give runs at 0 and 2.
    for (std::size_t line = 0; line < colours.size(); ++line)
        if (runs_.empty() || runs_.back().colour != colours[line])
            runs_.push_back({line, colours[line]});
    // Without this closing run the last colour would go on over lines added after the list.
    if (!runs_.empty() && runs_.back().colour != TTextColour::Default)
        runs_.push_back({colours.size(), TTextColour::Default});
}

TTextColour PaneLineColours::Of(std::size_t line) const {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), line,
                         [](std::size_t l, const Run& run) { return l < run.firstLine; });
    return after == runs_.begin() ? TTextColour::Default : (after - 1)->colour;
}

std::vector<PaneRow> RowsOnScreen(const core::PaneDocument& document,
                                  const PaneLineColours& colours, const PaneScreen& screen) {
    std::vector<PaneRow> rows;
    if (screen.width <= 0 || screen.height <= 0)
        return rows;
    // Rounded up, so that a row cut off at the bottom is drawn too: a height of 100 with cells 16
    // high gives 7 rows.
    const auto shownRows =
        static_cast<std::size_t>((screen.height + screen.cell.height - 1) / screen.cell.height);
    // The cells that any pixel of the width shows, and the one a character begins left of it.
    const auto cellsAcross = static_cast<std::size_t>(screen.width / screen.cell.width + 2);
    for (std::size_t row = 0; row < shownRows; ++row) {
        const std::size_t line = screen.firstLine + row;
        if (line >= document.LineCount())
            break;
        // The reference holds until the next row is added, so it must not be kept beyond this
        // round.
        PaneRow& shown = rows.emplace_back();
        shown.line = line;
        shown.top = static_cast<int>(row) * screen.cell.height;
        shown.colour = TextColourOf(colours.Of(line));
        bool first = true;
        document.ForEachCharacter(
            line, screen.firstCell, screen.firstCell + cellsAcross,
            [&](const core::PaneCharacter& character) {
                // One position is worked out for each row; the later characters follow from the
                // advances. A line with no characters here keeps its row, with empty text.
                if (first) {
                    shown.left = PixelOfCell(character.cell, screen);
                    first = false;
                }
                const auto advance = static_cast<INT>(character.cells) * screen.cell.width;
                AddCharacter(shown, character.tab ? U' ' : character.shown, advance);
            });
        SelectCells(shown, document, screen);
    }
    return rows;
}

void PaintRows(HDC target, HFONT font, const PaneScreen& screen, const std::vector<PaneRow>& rows) {
    if (screen.width <= 0 || screen.height <= 0)
        return;
    // Drawn off screen first, then put on it at once: nothing flickers as the view scrolls.
    const UniqueMemoryDc memory(::CreateCompatibleDC(target));
    const UniqueBitmap bitmap(::CreateCompatibleBitmap(target, screen.width, screen.height));
    // When either object cannot be made, the rows go straight to the target: it may flicker, but
    // it is drawn.
    const bool buffered = memory && bitmap;
    const HDC dc = buffered ? memory.Get() : target;
    // Declared after the bitmap and its DC, so it is destroyed before both.
    std::optional<SelectedObject> selectedBitmap;
    if (buffered)
        selectedBitmap.emplace(dc, bitmap.Get());
    const SelectedObject selectedFont(dc, font);

    const RECT all{0, 0, screen.width, screen.height};
    ::FillRect(dc, &all, ::GetSysColorBrush(COLOR_WINDOW));
    ::SetBkMode(dc, TRANSPARENT);
    for (const PaneRow& row : rows) {
        const int bottom = row.top + screen.cell.height;
        if (row.selectionLeft >= row.selectionRight) {
            DrawRowText(dc, row, row.colour, {0, row.top, screen.width, bottom});
            continue;
        }
        // Cut to the screen, the selection splits the row in three. In a width of 100, a selection
        // from 8 to 32 leaves 0 to 8 and 32 to 100 in the row's own colour. A piece that comes out
        // empty is skipped by DrawRowText.
        const RECT selected{std::max(0, row.selectionLeft), row.top,
                            std::min(screen.width, row.selectionRight), bottom};
        ::FillRect(dc, &selected, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        DrawRowText(dc, row, row.colour, {0, row.top, selected.left, bottom});
        DrawRowText(dc, row, row.colour, {selected.right, row.top, screen.width, bottom});
        DrawRowText(dc, row, ::GetSysColor(COLOR_HIGHLIGHTTEXT), selected);
    }
    if (buffered)
        ::BitBlt(target, 0, 0, screen.width, screen.height, dc, 0, 0, SRCCOPY);
}

} // namespace vantrel::platform::win32

// What the pane draws: its fixed-pitch font, the characters of each line on screen placed at
// their cells, the line colours and the selection.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "core/pane_document.hpp"
#include "platform/forms.hpp"
#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::platform::win32 {

// A fixed-pitch face with Japanese glyphs, at the size of the program's other controls.
UniqueFont MakePaneFont();

// The size of one cell of the grid in `font`, in pixels.
struct CellSize {
    int width = 1;
    int height = 1;
};
CellSize CellSizeOf(HWND window, HFONT font);

// Line colours as runs of lines of one colour: as much as the colours change, not one entry a
// line.
class PaneLineColours {
public:
    // Line i in colours[i]; the lines after the list in the default colour.
    void Set(const std::vector<TTextColour>& colours);
    void Clear() { runs_.clear(); }
    TTextColour Of(std::size_t line) const;

private:
    struct Run {
        std::size_t firstLine;
        TTextColour colour;
    };
    std::vector<Run> runs_; // each up to the next one's first line; the last one on to the end
};

// One line as it is on screen.
struct PaneRow {
    std::size_t line = 0;
    int top = 0;               // of its row, in the client area
    int left = 0;              // where its first character's cell begins (left of 0: cut off)
    std::wstring text;         // the characters drawn, a tab as a blank
    std::vector<INT> advances; // one per UTF-16 unit: how far the next one starts
    int selectionLeft = 0;     // the selected pixels, [left, right); none when equal
    int selectionRight = 0;
    COLORREF colour = 0; // of its text outside the selection
};

// What the pane shows, from `firstLine` and `firstCell`, in a client area `width` by `height`.
struct PaneScreen {
    std::size_t firstLine = 0;
    std::size_t firstCell = 0;
    int width = 0;
    int height = 0;
    CellSize cell;
};

// The rows on `screen`: each line that any of it shows, with the characters of the cells
// across it.
std::vector<PaneRow> RowsOnScreen(const core::PaneDocument& document,
                                  const PaneLineColours& colours, const PaneScreen& screen);

// Draws `rows` on `dc` over the whole `screen`, in `font`, the selection in the system's
// highlight colours.
void PaintRows(HDC dc, HFONT font, const PaneScreen& screen, const std::vector<PaneRow>& rows);

} // namespace vantrel::platform::win32

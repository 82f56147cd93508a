/*
 * Drives and inspects a pane window from tests through the pane's own messages, so what comes back
 * is the pane's state and not a copy kept here. Selections and places go by line and column; drawn
 * rows are looked up by line and then checked for a colour in an off-screen picture.
 */
#include "pane_probe.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::testing {

using platform::win32::PanePart;

// The anchor goes first, since the second message extends the selection from the caret the first
// one set.
void SelectInPane(HWND pane, PanePlace anchor, PanePlace caret) {
    using namespace platform::win32;
    ::SendMessageW(pane, kPaneSetCaret, anchor.line, static_cast<LPARAM>(anchor.column));
    ::SendMessageW(pane, kPaneExtendSelection, caret.line, static_cast<LPARAM>(caret.column));
}

std::pair<PanePlace, PanePlace> PaneSelection(HWND pane) {
    const auto part = [pane](PanePart which) {
        return static_cast<std::size_t>(
            ::SendMessageW(pane, platform::win32::kPaneGetPlace, which, 0));
    };
    using enum PanePart;
    return {{part(kAnchorLine), part(kAnchorColumn)}, {part(kCaretLine), part(kCaretColumn)}};
}

std::size_t FirstLineShown(HWND pane) {
    return static_cast<std::size_t>(
        ::SendMessageW(pane, platform::win32::kPaneGetFirstShown, 0, 0));
}

LPARAM PointInPane(HWND pane, PanePlace place) {
    const LRESULT point = ::SendMessageW(pane, platform::win32::kPanePointOf, place.line,
                                         static_cast<LPARAM>(place.column));
    // A failure here is recorded but does not stop the function: -1 would still come back as the
    // point (1, 3).
    EXPECT_NE(point, -1) << "line " << place.line << " is not on screen";
    // Moves a little into the character, so (10, 20) becomes (12, 24).
    return MAKELPARAM(LOWORD(point) + 2, HIWORD(point) + 4);
}

// Gives the first row on screen that belongs to the line, or nothing when none does.
std::optional<platform::win32::PaneRow> RowOfLine(HWND pane, std::size_t line) {
    for (platform::win32::PaneRow& row : platform::win32::PaneRowsOnScreen(pane))
        if (row.line == line)
            return std::move(row);
    return std::nullopt;
}

bool RowDrawnIn(HWND pane, const platform::win32::PaneRow& row, COLORREF colour) {
    RECT client{};
    ::GetClientRect(pane, &client);
    using namespace platform::win32;
    const WindowDc screen(pane);
    const UniqueObject<HDC, &::DeleteDC> dc(::CreateCompatibleDC(screen.Get()));
    const UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    // Declared last, so it is destroyed before the bitmap and the DC it joins.
    const SelectedObject selected(dc.Get(), bitmap.Get());
    ::SendMessageW(pane, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    const std::vector<PaneRow> rows = PaneRowsOnScreen(pane);
    // Row height is the distance between the first two tops: 0 and 16 give 16. A lone row is
    // searched down to the client's bottom edge.
    const int height = rows.size() > 1 ? rows[1].top - rows[0].top : client.bottom;
    bool found = false;
    // One pixel of exactly this colour is enough; blended shades do not count.
    for (int y = row.top; y < row.top + height && y < client.bottom && !found; ++y)
        for (int x = 0; x < client.right && !found; ++x)
            found = ::GetPixel(dc.Get(), x, y) == colour;
    return found;
}

} // namespace vantrel::testing

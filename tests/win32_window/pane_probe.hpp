// Reading and driving the result pane of the Win32 toolkit as a test does: its selection and
// view through the pane's own messages, and what it has on screen.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <optional>
#include <string>
#include <utility>

#include "core/pane_document.hpp"
#include "platform/win32/pane_win32.hpp"

namespace vantrel::testing {

using core::PanePlace;

void SelectInPane(HWND pane, PanePlace anchor, PanePlace caret);
// The anchor and the caret.
std::pair<PanePlace, PanePlace> PaneSelection(HWND pane);
std::size_t FirstLineShown(HWND pane);

// A point in the client area over the first cell of `place` (which must be on screen).
LPARAM PointInPane(HWND pane, PanePlace place);

// The row that shows `line` on screen, if any.
std::optional<platform::win32::PaneRow> RowOfLine(HWND pane, std::size_t line);
// The pixels the pane draws for `row` hold some in `colour`.
bool RowDrawnIn(HWND pane, const platform::win32::PaneRow& row, COLORREF colour);

} // namespace vantrel::testing

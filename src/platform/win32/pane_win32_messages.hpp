// The messages of the pane's window class, for programs that drive the window from outside as
// they would a system control: a test of the program, a tool.
#pragma once

#include <windows.h>

namespace vantrel::platform::win32 {

// The pane's window class.
inline constexpr const wchar_t* kPaneClass = L"VantrelPane";

// A place is a line (from 0) and a byte offset into the line's UTF-8 text.
enum PaneMessage : UINT {
    // The caret and the anchor go to the place wParam (line), lParam (column), brought into
    // view: nothing is selected.
    kPaneSetCaret = WM_USER + 0x100,
    // The caret goes to the place wParam, lParam; the anchor stays: the selection reaches it.
    kPaneExtendSelection,
    // Answers one number of the selection: wParam is a PanePart.
    kPaneGetPlace,
    // The top left of the cell of the place wParam, lParam in the client area, as
    // MAKELRESULT(x, y); -1 when it is not on screen.
    kPanePointOf,
    // Answers the first line shown (wParam 0) or the first cell (wParam 1).
    kPaneGetFirstShown,
};
enum PanePart : WPARAM { kAnchorLine, kAnchorColumn, kCaretLine, kCaretColumn };

} // namespace vantrel::platform::win32

// The multi-line pane: a read-only view of a text of any size the pane takes, drawn line by
// line as far as it is on screen, whose lines may be shown in colours, and which reports a
// line chosen by a double-click or Ctrl+Enter.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/controls_win32_peer.hpp"
#include "platform/win32/pane_win32_messages.hpp"
#include "platform/win32/pane_win32_paint.hpp"

namespace vantrel::platform::win32 {

std::unique_ptr<WindowPeer> MakePanePeer(TMemo& control);

// What the pane whose window is `pane` has on screen now, as it draws it; nothing for any
// other window.
std::vector<PaneRow> PaneRowsOnScreen(HWND pane);

} // namespace vantrel::platform::win32

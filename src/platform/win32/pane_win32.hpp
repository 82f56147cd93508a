// The multi-line pane: a rich edit control that holds plain text, whose lines may be shown in
// colours, and which reports a line chosen by a double-click or Ctrl+Enter.
#pragma once

#include <memory>

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

std::unique_ptr<WindowPeer> MakePanePeer(TMemo& control);

} // namespace vantrel::platform::win32

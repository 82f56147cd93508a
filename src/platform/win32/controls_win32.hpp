// The peers of the controls that hold no other controls: label, one-line edit box, drop-down
// box, push button, check box, picture, multi-line pane (pane_win32.hpp) and list of rows
// (list_view_win32.hpp).
#pragma once

#include <memory>

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

std::unique_ptr<WindowPeer> MakeControlPeer(TControl& control);

} // namespace vantrel::platform::win32

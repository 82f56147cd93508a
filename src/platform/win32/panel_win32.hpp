// Panels: windows of the toolkit's own class that draw a raised edge one pixel wide and lay
// out their aligned children inside it.
#pragma once

#include <memory>

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

void RegisterPanelClass();
std::unique_ptr<WindowPeer> MakePanelPeer(TControl& control);

} // namespace vantrel::platform::win32

// The peer of a list of rows: the common controls' list view in report mode, holding no rows
// of its own (the rows on screen are asked of the control's source as they are drawn).
#pragma once

#include <memory>

#include "platform/win32/controls_win32_peer.hpp"

namespace vantrel::platform::win32 {

std::unique_ptr<WindowPeer> MakeListViewPeer(TListView& control);

} // namespace vantrel::platform::win32

// The widget that stands for each kind of control.
#pragma once

#include <memory>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

// Makes the widget for `control` inside its parent's widget, placed and filled from the
// control's designed properties.
std::unique_ptr<ControlPeer> MakeWidgetPeer(TControl& control);

} // namespace vantrel::platform::qt

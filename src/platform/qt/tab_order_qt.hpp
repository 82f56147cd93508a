// The keyboard focus order of a form: its controls in a depth-first walk, siblings by their
// tab order, panels passed through; controls without a tab order take no focus.
#pragma once

#include <vector>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

// The controls that take the focus, in the order Tab visits them (hidden ones included).
std::vector<TControl*> TabStops(TControl& root);

// Chains the widgets of the form's tab stops so that Tab and Shift+Tab follow that order.
void ApplyTabOrder(TControl& root);

// The first tab stop shown with all its parents; null when there is none.
TControl* FirstTabStop(TControl& root);

} // namespace vantrel::platform::qt

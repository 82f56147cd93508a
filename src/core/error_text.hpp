// The text of the error box that shows an exception.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// The message followed by a full stop, unless it is empty or its last character sorts at or
// before "." (byte order).
std::string ErrorBoxText(std::string_view message);

} // namespace vantrel::core

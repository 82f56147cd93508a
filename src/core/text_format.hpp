// Putting a value into a message pattern without reading the value as a pattern.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// `pattern` with its first "%s" replaced by `value`, taken literally: whatever "%" signs the
// value holds stay as they are. A pattern without "%s" comes back unchanged.
std::string FillPlaceholder(std::string_view pattern, std::string_view value);

} // namespace vantrel::core

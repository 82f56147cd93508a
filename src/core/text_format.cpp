/*
 * Splices a value into a pattern by plain copying, with no printf-style formatting involved.
 */
#include "core/text_format.hpp"

namespace vantrel::core {

std::string FillPlaceholder(std::string_view pattern, std::string_view value) {
    const std::size_t at = pattern.find("%s");
    if (at == std::string_view::npos) {
        return std::string(pattern);
    }
    std::string text;
    // The 2 is the length of the "%s" that drops out.
    text.reserve(pattern.size() - 2 + value.size());
    text.append(pattern.substr(0, at));
    text.append(value);
    text.append(pattern.substr(at + 2));
    return text;
}

} // namespace vantrel::core

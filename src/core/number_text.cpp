/*
 * Writes a count in decimal with commas between groups of three.
 */
#include "core/number_text.hpp"

namespace vantrel::core {

std::string WithThousandsSeparators(std::uint64_t count) {
    const std::string digits = std::to_string(count);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts digits still to come: 1150 gets its comma before the second digit.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace vantrel::core

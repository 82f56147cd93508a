// Counts as the window writes them in English.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel::core {

// `count` in decimal with a comma between each group of three digits: "0", "999", "1,150",
// "20,000", "1,000,000".
std::string WithThousandsSeparators(std::uint64_t count);

} // namespace vantrel::core

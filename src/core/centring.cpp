#include "core/centring.hpp"

#include <algorithm>

namespace vantrel::core {

// Each axis is clamped separately: widths 1920 and 801 give left 559.
Origin CentredOrigin(Extent screen, Extent window) {
    return {std::max(0, (screen.width - window.width) / 2),
            std::max(0, (screen.height - window.height) / 2)};
}

} // namespace vantrel::core

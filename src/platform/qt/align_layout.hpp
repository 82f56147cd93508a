// Where aligned controls go inside their parent: bands stacked from the top and from the bottom
// edge across the full width, and the rest of the area for the client-aligned ones.
#pragma once

#include <vector>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct AlignedChild {
    TAlign align = TAlign::alNone;
    Rect bounds; // the designed (or current) bounds
};

// The bounds of each child, in the order given, inside `area` (the parent's client area less
// its edge). alTop children take their own height from the top, in the order of their tops;
// alBottom ones from the bottom, the lowest first; alClient ones share what remains, which is
// never less than nothing. alNone children keep their bounds.
std::vector<Rect> AlignChildren(const Rect& area, const std::vector<AlignedChild>& children);

} // namespace vantrel::platform::qt

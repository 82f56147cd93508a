// Where a window stands to be in the middle of a display.
#pragma once

namespace vantrel::core {

struct Extent {
    int width = 0;
    int height = 0;
};

struct Origin {
    int left = 0;
    int top = 0;
};

// The top-left corner, from the display's own, that centres a window of `window` size (its
// frame included) on a display of `screen` size: half the room left over on each side, the
// fraction dropped, and never left of or above the display's corner when the window is larger.
Origin CentredOrigin(Extent screen, Extent window);

} // namespace vantrel::core

// How much of a child's stream the runner keeps under a byte limit.
#pragma once

#include <cstddef>

namespace vantrel::core {

// The limit of one stream and whether bytes past it have come.
struct StreamLimit {
    std::size_t limit = 0;      // bytes the stream may hold; 0: any number
    bool keepsFirstPart = true; // past the limit the first part stays (else nothing more is kept)
    bool overflowed = false;    // bytes past the limit came

    // How many of `count` new bytes a stream that holds `held` bytes keeps: all of them within
    // the limit, the room left when they would pass it (which marks the overflow), and none
    // once the stream has overflowed unless it keeps its first part.
    std::size_t Keep(std::size_t held, std::size_t count);
};

} // namespace vantrel::core

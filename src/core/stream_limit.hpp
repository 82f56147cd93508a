// How much of a child's stream the runner keeps under a byte limit.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace vantrel::core {

// The limit of one stream and whether bytes past it have come.
struct StreamLimit {
    StreamLimit() = default;
    StreamLimit(std::size_t limitBytes, bool keepsItsFirstPart,
                std::function<std::size_t(std::string_view)> measureOfBytes = {})
        : limit(limitBytes), keepsFirstPart(keepsItsFirstPart), measure(std::move(measureOfBytes)) {
    }

    std::size_t limit = 0;      // bytes the stream may hold; 0: any number
    bool keepsFirstPart = true; // past the limit the first part stays (else nothing more is kept)
    bool overflowed = false;    // bytes past the limit came
    // The room new bytes take against the limit where they end up (a pane shows some bytes as
    // several); null: a byte each. It sees every chunk once, in order. Measured bytes that do
    // not fit are dropped whole.
    std::function<std::size_t(std::string_view)> measure;
    std::size_t measured = 0; // the room taken so far, when measured

    // How many of `count` new bytes a stream that holds `held` bytes keeps: all of them within
    // the limit, the room left when they would pass it (which marks the overflow), and none
    // once the stream has overflowed unless it keeps its first part.
    std::size_t Keep(std::size_t held, std::size_t count);
    // The same for the bytes themselves, measured when there is a measure.
    std::size_t Keep(std::size_t held, std::string_view bytes);
};

} // namespace vantrel::core

/*
 * Decides how much of each new chunk a stream keeps, by plain byte count or by a measure, with the
 * overflow remembered from call to call.
 */
#include "core/stream_limit.hpp"

namespace vantrel::core {

std::size_t StreamLimit::Keep(std::size_t held, std::size_t count) {
    std::size_t kept = count;
    if (limit != 0) {
        const std::size_t room = held < limit ? limit - held : 0;
        if (kept > room) {
            kept = room;
            overflowed = true;
        }
    }
    if (overflowed && !keepsFirstPart) {
        kept = 0;
    }
    return kept;
}

std::size_t StreamLimit::Keep(std::size_t held, std::string_view bytes) {
    if (!measure)
        return Keep(held, bytes.size());
    const std::size_t room = measure(bytes);
    // measured <= limit is tested first, since limit - measured would otherwise wrap around to a
    // huge room.
    if (!overflowed && (limit == 0 || (measured <= limit && room <= limit - measured))) {
        measured += room;
        return bytes.size();
    }
    overflowed = true;
    return keepsFirstPart ? Keep(held, std::size_t{0}) : 0;
}

} // namespace vantrel::core

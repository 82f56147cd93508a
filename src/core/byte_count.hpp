// Counting one byte value in a long text.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace vantrel::core {

// How often `byte` occurs in `text`. A search from one occurrence to the next: far faster than
// looking at each byte when the byte is rare (a line break in long lines, a zero byte), and no
// slower when it is not.
inline std::size_t CountByte(std::string_view text, char byte) {
    std::size_t count = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const void* found = std::memchr(at, byte, static_cast<std::size_t>(end - at));
        if (found == nullptr)
            break;
        ++count;
        at = static_cast<const char*>(found) + 1;
    }
    return count;
}

} // namespace vantrel::core

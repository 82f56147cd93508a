// The bytes that the child helper writes for "out", "err" and "both": a sequence in which no
// byte can be lost, doubled, moved or taken from the other stream without changing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrel::testing {

enum class PatternStream : std::uint64_t { Output = 0, Error = 1 };

inline char PatternByte(PatternStream stream, std::size_t index) {
    const std::uint64_t x =
        (2 * static_cast<std::uint64_t>(index) + static_cast<std::uint64_t>(stream)) *
        0x9E3779B97F4A7C15ull;
    return static_cast<char>(x >> 56);
}

inline std::string PatternBytes(PatternStream stream, std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = PatternByte(stream, i);
    }
    return bytes;
}

} // namespace vantrel::testing

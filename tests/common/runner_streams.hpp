// Byte streams and byte strings as the runner's tests on every system build and compare them.
#pragma once

#include "core/byte_stream.hpp"

#include <cstddef>
#include <string>

namespace vantrel::testing {

inline constexpr std::size_t kMiB = 1 << 20;

inline std::string Contents(const core::ByteStream& stream) {
    return std::string(stream.Data(), stream.Size());
}

inline core::ByteStream StreamHolding(const std::string& bytes, std::size_t position) {
    core::ByteStream stream;
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(position);
    return stream;
}

// Where two long byte strings first differ, so that a failure does not print megabytes.
inline std::string FirstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return "none";
    }
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
        ++i;
    }
    return "at byte " + std::to_string(i) + " of " + std::to_string(actual.size()) + " (expected " +
           std::to_string(expected.size()) + ")";
}

} // namespace vantrel::testing

// The throughput load: the writer child's command line and the check of what came back.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/check_command.hpp"

namespace vantrel::bench {

inline std::vector<std::string> WriterArguments(const std::string& writer, std::size_t bytes,
                                                std::size_t chunk) {
    return {writer, std::to_string(bytes), std::to_string(chunk)};
}

inline core::CommandLine WriterCommandLine(const std::string& writer, std::size_t bytes,
                                           std::size_t chunk) {
    core::CommandLine line;
    line.arguments = WriterArguments(writer, bytes, chunk);
    line.text = "\"" + writer + "\" " + line.arguments[1] + " " + line.arguments[2];
    return line;
}

// Throws unless `data` holds `expected` bytes; with `everyByte`, also unless they are the
// writer's pattern starting at `first`.
inline void CheckCollected(const char* what, const char* data, std::size_t size,
                           std::size_t expected, char first, bool everyByte) {
    if (size != expected) {
        throw std::runtime_error(std::string(what) + ": collected " + std::to_string(size) +
                                 " bytes, expected " + std::to_string(expected));
    }
    if (!everyByte) {
        return;
    }
    char next = first;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != next) {
            throw std::runtime_error(std::string(what) + ": wrong byte at offset " +
                                     std::to_string(i));
        }
        next = next == first + 25 ? first : static_cast<char>(next + 1);
    }
}

} // namespace vantrel::bench

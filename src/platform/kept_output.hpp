// One output stream of a child as both runners keep it: what its limit lets through goes to
// its byte stream, unless the caller is only told of it, and the caller is told of each piece.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/byte_stream.hpp"
#include "core/stream_limit.hpp"
#include "platform/process.hpp"

namespace vantrel::platform {

struct KeptOutput {
    KeptOutput(core::ByteStream& into, core::StreamLimit byteLimit, ChildStream stream)
        : stream(into), limit(byteLimit), which(stream) {}

    // Keeps what the limit lets through of the next `bytes` (see ChildRunControl).
    void Keep(const ChildRunControl& control, std::string_view bytes);

    core::ByteStream& stream;
    core::StreamLimit limit;
    ChildStream which;
    std::size_t told = 0; // bytes the caller was told of
};

} // namespace vantrel::platform

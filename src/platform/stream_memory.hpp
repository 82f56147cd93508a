// Memory for byte streams that may grow large, such as those that collect a child's output.
#pragma once

#include "core/byte_stream.hpp"

namespace vantrel::platform {

// The allocator for streams that may grow to many megabytes: it lets such a stream grow
// without copying what it holds where the system allows it, and gives it the cheapest memory
// the system has for large blocks. It may keep a few released blocks for the next streams.
// It lives as long as the program and serves any thread.
const core::BlockAllocator& StreamMemory();

// Gives the blocks that StreamMemory keeps for later streams back to the system.
void TrimStreamMemory();

// Gives back to the system what the program has freed but still holds: the blocks kept for
// later streams, and the free memory the C library keeps for later allocations. For after a
// large text has gone (it costs some time: not for after every small one).
void ReleaseUnusedMemory();

} // namespace vantrel::platform

// Memory for large streams on Windows: the C heap for now, which keeps nothing aside.
#include "platform/stream_memory.hpp"

namespace vantrel::platform {

const core::BlockAllocator& StreamMemory() {
    return core::HeapBlockAllocator();
}

void TrimStreamMemory() {}

} // namespace vantrel::platform

// Memory for large streams on Windows: the C heap for now, which keeps nothing aside.
#include "platform/stream_memory.hpp"

#include <malloc.h>

namespace vantrel::platform {

const core::BlockAllocator& StreamMemory() {
    return core::HeapBlockAllocator();
}

void TrimStreamMemory() {}

void ReleaseUnusedMemory() {
    // The C run-time's heap gives its free pages back to the system.
    ::_heapmin();
}

} // namespace vantrel::platform

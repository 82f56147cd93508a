// Memory for large streams on Linux.
//
// Blocks below kMappedFrom come from the C heap. From there on a block is a private anonymous
// mapping of its own, marked for transparent huge pages: a stream that collects tens of
// megabytes then takes one page fault per 2 MiB instead of one per 4 KiB, and those faults
// were most of the time spent collecting. Each mapping starts on a 2 MiB boundary and spans
// whole 2 MiB units, so that every part of it can be a huge page; the stream gets all of it.
//
// A mapping grows in place where the addresses behind it are free, otherwise mremap moves its
// pages (whole page-table entries, huge ones included while both places are aligned) to a new
// aligned place: the bytes are never copied. Only the step from the heap into the first
// mapping copies, and only the bytes the stream holds.
//
// Only pages that are written to take memory, so a mapping larger than its content costs
// address space, not memory.
//
// Fresh pages have to be cleared by the system (and on a virtual machine may first have to be
// supplied by its host): that is most of the cost of a fresh block. A released block is therefore
// kept for the next streams, a few at most (the output and error of one run), marked with
// MADV_FREE: the system may take its pages back whenever it needs memory, and until it does, the
// next stream writes into them without a page fault. TrimStreamMemory unmaps the blocks kept.
#include "platform/stream_memory.hpp"

#include <malloc.h>
#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

namespace vantrel::platform {

namespace {

using Block = core::BlockAllocator::Block;

// The size of a transparent huge page on x86-64 and on 4 KiB-page arm64; a multiple of the
// page size on every Linux system, so it is also a valid unit for mappings where huge pages
// are larger or absent.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from this capacity on are mappings; their capacities are whole huge pages.
constexpr std::size_t kMappedFrom = kHugePage;
// How many released mappings are kept, and how many bytes of them at most.
constexpr std::size_t kKeptBlocks = 2;
constexpr std::size_t kKeptBytes = std::size_t{256} << 20;

bool IsMapped(std::size_t capacity) {
    return capacity >= kMappedFrom;
}

// The length of the mapping for `capacity` bytes: whole huge pages; 0 when that does not fit
// in a size.
std::size_t MappingLength(std::size_t capacity) {
    if (capacity > std::numeric_limits<std::size_t>::max() - kHugePage) {
        return 0;
    }
    return (capacity + kHugePage - 1) & ~(kHugePage - 1);
}

// A fresh mapping of `length` bytes (whole huge pages) starting on a huge-page boundary, or
// nullptr. It maps one huge page more than asked and gives back the ends around the aligned
// part.
char* MapAligned(std::size_t length) {
    if (length == 0 || length > std::numeric_limits<std::size_t>::max() - kHugePage) {
        return nullptr;
    }
    const std::size_t spanLength = length + kHugePage;
    void* span =
        ::mmap(nullptr, spanLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(span);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    const std::size_t head = aligned - start;
    if (head > 0) {
        ::munmap(span, head);
    }
    ::munmap(reinterpret_cast<char*>(aligned) + length, spanLength - head - length);
    return reinterpret_cast<char*>(aligned);
}

// A new mapping for a block: aligned, asking for huge pages, and left out of forked processes.
// Where the system has none to give, the advice fails and the mapping serves with ordinary pages.
Block MapBlock(std::size_t length) {
    char* data = MapAligned(length);
    if (data == nullptr) {
        return {};
    }
    ::madvise(data, length, MADV_HUGEPAGE);
    // A process forked while a stream is being filled (a check's guard) gets none of it: a
    // shared page would make every write of this program copy it first, a huge page at a time.
    ::madvise(data, length, MADV_DONTFORK);
    return {data, length};
}

// Resizes the mapping `data` from `oldLength` to `newLength` bytes, keeping its pages and
// its huge-page advice.
Block RemapBlock(void* data, std::size_t oldLength, std::size_t newLength) {
    if (newLength == oldLength) {
        return {data, oldLength};
    }
    // Shrinking, or growing into free addresses behind it, leaves the mapping where it is.
    if (::mremap(data, oldLength, newLength, 0) != MAP_FAILED) {
        return {data, newLength};
    }
    if (newLength < oldLength) {
        return {};
    }
    // Otherwise its pages move to an aligned place of the new length, which the move
    // replaces.
    char* target = MapAligned(newLength);
    if (target == nullptr) {
        return {};
    }
    void* moved = ::mremap(data, oldLength, newLength, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED) {
        ::munmap(target, newLength);
        return {};
    }
    return {moved, newLength};
}

// The released mappings kept for the next streams.
class KeptBlocks {
public:
    static KeptBlocks& Instance() {
        static KeptBlocks kept;
        return kept;
    }

    // Keeps the mapping, or unmaps it when there is no room for it.
    void KeepOrUnmap(void* data, std::size_t length) {
        // The advice goes first: once kept, the block may be taken and written to by another
        // thread at once. Where the system cannot take back the pages of a kept block, it is
        // not kept.
        if (length <= kKeptBytes && ::madvise(data, length, MADV_FREE) == 0) {
            const std::lock_guard lock(mutex_);
            if (count_ < kKeptBlocks && bytes_ + length <= kKeptBytes) {
                blocks_[count_++] = {data, length};
                bytes_ += length;
                return;
            }
        }
        ::munmap(data, length);
    }

    // Takes the largest block kept; an empty block when there is none.
    Block TakeLargest() {
        const std::lock_guard lock(mutex_);
        if (count_ == 0) {
            return {};
        }
        std::size_t largest = 0;
        for (std::size_t i = 1; i < count_; ++i) {
            if (blocks_[i].capacity > blocks_[largest].capacity) {
                largest = i;
            }
        }
        const Block taken = blocks_[largest];
        blocks_[largest] = blocks_[--count_];
        bytes_ -= taken.capacity;
        return taken;
    }

    void UnmapAll() {
        std::array<Block, kKeptBlocks> blocks;
        std::size_t count;
        {
            const std::lock_guard lock(mutex_);
            blocks = blocks_;
            count = std::exchange(count_, 0);
            bytes_ = 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            ::munmap(blocks[i].data, blocks[i].capacity);
        }
    }

private:
    std::mutex mutex_;
    std::array<Block, kKeptBlocks> blocks_{};
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
};

// The first mapping of a stream: a kept one, grown if need be, or a new one.
Block FirstMapping(std::size_t length) {
    const Block kept = KeptBlocks::Instance().TakeLargest();
    if (kept.data == nullptr) {
        return MapBlock(length);
    }
    if (kept.capacity >= length) {
        return kept;
    }
    const Block grown = RemapBlock(kept.data, kept.capacity, length);
    if (grown.data == nullptr) {
        KeptBlocks::Instance().KeepOrUnmap(kept.data, kept.capacity);
    }
    return grown;
}

class LargeBlockAllocator final : public core::BlockAllocator {
public:
    Block Resize(void* data, std::size_t usedBytes, std::size_t oldCapacity,
                 std::size_t newCapacity) const noexcept override {
        const bool wasMapped = data != nullptr && IsMapped(oldCapacity);
        if (!IsMapped(newCapacity)) {
            void* heapBlock =
                wasMapped ? std::malloc(newCapacity) : std::realloc(data, newCapacity);
            if (heapBlock == nullptr) {
                return {};
            }
            if (wasMapped) {
                std::memcpy(heapBlock, data, usedBytes);
                Release(data, oldCapacity);
            }
            return {heapBlock, newCapacity};
        }
        const std::size_t newLength = MappingLength(newCapacity);
        if (newLength == 0) {
            return {};
        }
        if (wasMapped) {
            return RemapBlock(data, oldCapacity, newLength);
        }
        const Block mapped = FirstMapping(newLength);
        if (mapped.data != nullptr && data != nullptr) {
            std::memcpy(mapped.data, data, usedBytes);
            std::free(data);
        }
        return mapped;
    }

    void Release(void* data, std::size_t capacity) const noexcept override {
        if (IsMapped(capacity)) {
            KeptBlocks::Instance().KeepOrUnmap(data, capacity);
        } else {
            std::free(data);
        }
    }
};

} // namespace

const core::BlockAllocator& StreamMemory() {
    static const LargeBlockAllocator allocator;
    return allocator;
}

void TrimStreamMemory() {
    KeptBlocks::Instance().UnmapAll();
}

void ReleaseUnusedMemory() {
    TrimStreamMemory();
    ::malloc_trim(0);
}

} // namespace vantrel::platform

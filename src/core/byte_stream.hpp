// A growable in-memory byte stream with a current position, and the allocators its memory
// comes from.
#pragma once

#include <cstddef>

namespace vantrel::core {

// Where a byte stream's one block of memory comes from. An allocator keeps no state in the
// object: one instance serves any number of streams, from any thread, for as long as the
// program runs.
class BlockAllocator {
public:
    struct Block {
        void* data = nullptr;
        std::size_t capacity = 0;
    };

    // Returns a block of at least `newCapacity` bytes (more than 0) together with its actual
    // capacity, which the stream may use in full; its first `usedBytes` bytes are those of
    // `data`, the bytes behind them are unspecified. `data` is the block this allocator last
    // returned for the stream, with the capacity it gave, or nullptr with an `oldCapacity` of
    // 0 for the first block; `usedBytes` is at most both capacities. On success `data`
    // belongs to the allocator again; on failure the result's data is nullptr and `data`
    // stays as it was.
    virtual Block Resize(void* data, std::size_t usedBytes, std::size_t oldCapacity,
                         std::size_t newCapacity) const noexcept = 0;

    // Gives back a block, with the capacity Resize gave it.
    virtual void Release(void* data, std::size_t capacity) const noexcept = 0;

protected:
    BlockAllocator() = default;
    ~BlockAllocator() = default;
    BlockAllocator(const BlockAllocator&) = default;
    BlockAllocator& operator=(const BlockAllocator&) = default;
};

// Blocks from the C heap (std::realloc and std::free): the default for a stream.
const BlockAllocator& HeapBlockAllocator();

class ByteStream {
public:
    ByteStream();
    // A stream whose memory comes from `allocator`, which must outlive it.
    explicit ByteStream(const BlockAllocator& allocator);
    ~ByteStream();
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    // A move hands over the bytes together with the allocator they came from; the moved-from
    // stream is empty and keeps its allocator.
    ByteStream(ByteStream&& other) noexcept;
    ByteStream& operator=(ByteStream&& other) noexcept;

    // Copies up to `count` bytes from the position into `buffer`, advances the position by as
    // many and returns that number; 0 at the end of the stream.
    std::size_t Read(void* buffer, std::size_t count);

    // Stores exactly `count` bytes at the position and advances it, growing the stream as
    // needed; raises EOutOfMemory when it cannot grow. A count of 0 does nothing.
    void WriteBuffer(const void* buffer, std::size_t count);

    std::size_t Position() const { return position_; }
    // Positions beyond the end are allowed; a later write fills the gap with zero bytes.
    void SetPosition(std::size_t position) { position_ = position; }
    std::size_t Size() const { return size_; }
    const char* Data() const { return data_; }

    // Room for at least `capacity` bytes without a further allocation.
    void Reserve(std::size_t capacity);

private:
    void Grow(std::size_t needed);
    void ReleaseBlock() noexcept;

    const BlockAllocator* allocator_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
};

} // namespace vantrel::core

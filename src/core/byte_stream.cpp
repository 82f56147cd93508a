#include "core/byte_stream.hpp"

#include "core/exceptions.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace vantrel::core {

namespace {

constexpr std::size_t kMinimumCapacity = 256;
constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();

[[noreturn]] void ThrowOutOfMemory() {
    throw EOutOfMemory("Out of memory while growing a stream");
}

class HeapAllocator final : public BlockAllocator {
public:
    // std::realloc rather than a new block and a copy: the C library moves a large block by
    // remapping its pages instead of copying its bytes.
    Block Resize(void* data, std::size_t /*usedBytes*/, std::size_t /*oldCapacity*/,
                 std::size_t newCapacity) const noexcept override {
        void* grown = std::realloc(data, newCapacity);
        return grown != nullptr ? Block{grown, newCapacity} : Block{};
    }

    void Release(void* data, std::size_t /*capacity*/) const noexcept override { std::free(data); }
};

} // namespace

const BlockAllocator& HeapBlockAllocator() {
    static const HeapAllocator allocator;
    return allocator;
}

ByteStream::ByteStream() : allocator_(&HeapBlockAllocator()) {}

ByteStream::ByteStream(const BlockAllocator& allocator) : allocator_(&allocator) {}

ByteStream::~ByteStream() {
    ReleaseBlock();
}

ByteStream::ByteStream(ByteStream&& other) noexcept
    : allocator_(other.allocator_), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      position_(std::exchange(other.position_, 0)) {}

ByteStream& ByteStream::operator=(ByteStream&& other) noexcept {
    if (this != &other) {
        ReleaseBlock();
        allocator_ = other.allocator_;
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        position_ = std::exchange(other.position_, 0);
    }
    return *this;
}

void ByteStream::ReleaseBlock() noexcept {
    if (data_ != nullptr) {
        allocator_->Release(data_, capacity_);
    }
}

std::size_t ByteStream::Read(void* buffer, std::size_t count) {
    if (position_ >= size_) {
        return 0;
    }
    const std::size_t available = std::min(count, size_ - position_);
    if (available > 0) {
        std::memcpy(buffer, data_ + position_, available);
        position_ += available;
    }
    return available;
}

void ByteStream::WriteBuffer(const void* buffer, std::size_t count) {
    if (count == 0) {
        return;
    }
    if (position_ > kMaxSize - count) {
        ThrowOutOfMemory();
    }
    const std::size_t end = position_ + count;
    if (end > capacity_) {
        Grow(end);
    }
    if (position_ > size_) {
        std::memset(data_ + size_, 0, position_ - size_);
    }
    std::memcpy(data_ + position_, buffer, count);
    position_ = end;
    size_ = std::max(size_, end);
}

void ByteStream::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    // Only the bytes the stream holds need to survive the move to a larger block.
    const BlockAllocator::Block grown = allocator_->Resize(data_, size_, capacity_, capacity);
    if (grown.data == nullptr) {
        ThrowOutOfMemory();
    }
    data_ = static_cast<char*>(grown.data);
    capacity_ = grown.capacity;
}

void ByteStream::Grow(std::size_t needed) {
    // Doubling keeps the number of reallocations logarithmic in the final size.
    std::size_t capacity = std::max(capacity_, kMinimumCapacity);
    while (capacity < needed) {
        capacity = capacity > kMaxSize / 2 ? needed : capacity * 2;
    }
    if (capacity == needed) {
        Reserve(needed);
        return;
    }
    // The doubled block may be more than the system can give while the bytes asked for still
    // fit: fall back to exactly what is needed before giving up.
    try {
        Reserve(capacity);
    } catch (const EOutOfMemory&) {
        Reserve(needed);
    }
}

} // namespace vantrel::core

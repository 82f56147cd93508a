#include "core/byte_stream.hpp"

#include "core/exceptions.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The out-of-memory tests ask for blocks no system can give; under AddressSanitizer such a
// request must come back empty, as it does without it, rather than stop the program.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace vantrel::core {
namespace {

constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();

std::string Contents(const ByteStream& stream) {
    return std::string(stream.Data(), stream.Size());
}

void Write(ByteStream& stream, const std::string& bytes) {
    stream.WriteBuffer(bytes.data(), bytes.size());
}

// A text of `size` bytes that differs at every offset from its neighbours' shifts.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// Blocks from the C heap, with a check of every call against what it handed out before:
// the block and capacity a stream passes must be those it was given, the bytes in use must
// fit both capacities, and every block must come back exactly once. Grants `extra` bytes
// more than asked, and refuses blocks larger than `limit`.
class CheckingAllocator final : public BlockAllocator {
public:
    struct Request {
        std::size_t usedBytes;
        std::size_t oldCapacity;
        std::size_t newCapacity;
    };

    explicit CheckingAllocator(std::size_t extra = 0, std::size_t limit = kMaxSize)
        : extra_(extra), limit_(limit) {}
    ~CheckingAllocator() {
        EXPECT_TRUE(blocks_.empty()) << blocks_.size() << " blocks not released";
    }

    Block Resize(void* data, std::size_t usedBytes, std::size_t oldCapacity,
                 std::size_t newCapacity) const noexcept override {
        requests.push_back({usedBytes, oldCapacity, newCapacity});
        EXPECT_GT(newCapacity, 0u);
        EXPECT_LE(usedBytes, std::min(oldCapacity, newCapacity));
        if (data == nullptr) {
            EXPECT_EQ(oldCapacity, 0u);
        } else {
            EXPECT_EQ(Given(data), oldCapacity);
        }
        if (newCapacity > limit_ || newCapacity > kMaxSize - extra_) {
            return {};
        }
        const std::size_t capacity = newCapacity + extra_;
        void* grown = std::realloc(data, capacity);
        if (grown == nullptr) {
            return {};
        }
        blocks_.erase(data);
        blocks_[grown] = capacity;
        return {grown, capacity};
    }

    void Release(void* data, std::size_t capacity) const noexcept override {
        EXPECT_EQ(Given(data), capacity);
        blocks_.erase(data);
        releases.push_back(capacity);
        std::free(data);
    }

    std::size_t Outstanding() const { return blocks_.size(); }

    mutable std::vector<Request> requests;
    mutable std::vector<std::size_t> releases;

private:
    // The capacity given with `data`; 0 when it is not a block handed out and not released.
    std::size_t Given(void* data) const {
        const auto found = blocks_.find(data);
        return found == blocks_.end() ? 0 : found->second;
    }

    std::size_t extra_;
    std::size_t limit_;
    mutable std::map<void*, std::size_t> blocks_;
};

TEST(ByteStream, ReadsBackWhatWasWrittenAcrossManyGrowths) {
    const std::string data = Pattern(1 << 20);
    // The heap, and blocks of odd sizes larger than asked for, which the stream uses in full.
    const CheckingAllocator generous(4099);
    for (const BlockAllocator* allocator :
         {&HeapBlockAllocator(), static_cast<const BlockAllocator*>(&generous)}) {
        ByteStream stream(*allocator);
        for (std::size_t offset = 0; offset < data.size(); offset += 1000) {
            stream.WriteBuffer(data.data() + offset,
                               std::min<std::size_t>(1000, data.size() - offset));
        }
        EXPECT_EQ(stream.Size(), data.size());
        EXPECT_EQ(stream.Position(), data.size());
        ASSERT_EQ(Contents(stream), data);

        stream.SetPosition(0);
        std::string back;
        char chunk[4096];
        for (std::size_t n; (n = stream.Read(chunk, sizeof chunk)) > 0;) {
            back.append(chunk, n);
        }
        EXPECT_EQ(back, data);
        EXPECT_EQ(stream.Position(), data.size());
    }
}

TEST(ByteStream, ReadStopsAtTheEnd) {
    ByteStream stream;
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);

    Write(stream, "hello");
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);

    stream.SetPosition(2);
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "llo");
    EXPECT_EQ(stream.Position(), 5u);

    stream.SetPosition(100);
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(stream.Position(), 100u);
}

TEST(ByteStream, WritesOverwriteInPlaceAndExtendAtTheEnd) {
    ByteStream stream;
    Write(stream, "abcdef");
    stream.SetPosition(2);
    Write(stream, "XY");
    EXPECT_EQ(Contents(stream), "abXYef");
    EXPECT_EQ(stream.Position(), 4u);

    Write(stream, "1234");
    EXPECT_EQ(Contents(stream), "abXY1234");
}

TEST(ByteStream, WritingBeyondTheEndFillsTheGapWithZeros) {
    // Hand the allocator a dirty block first, so a gap that is not cleared shows.
    {
        void* dirty = std::malloc(256);
        std::memset(dirty, 0xAB, 256);
        std::free(dirty);
    }
    ByteStream stream;
    Write(stream, "ab");
    stream.SetPosition(200);
    Write(stream, "z");
    EXPECT_EQ(Contents(stream), "ab" + std::string(198, '\0') + "z");
}

TEST(ByteStream, WritingNothingChangesNothing) {
    ByteStream stream;
    stream.SetPosition(1000);
    stream.WriteBuffer(nullptr, 0);
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Position(), 1000u);
}

TEST(ByteStream, RaisesOutOfMemoryAndKeepsItsBytes) {
    struct Case {
        const char* name;
        std::size_t position;
        std::size_t count;
    };
    const Case cases[] = {
        {"end overflows", kMaxSize - 1, 4},
        {"end at the very top", kMaxSize - 4, 4},
        {"block too large to allocate", kMaxSize / 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream stream;
        Write(stream, "kept");
        stream.SetPosition(c.position);
        const std::string bytes(c.count, 'x');
        try {
            stream.WriteBuffer(bytes.data(), bytes.size());
            ADD_FAILURE() << "no exception";
        } catch (const EOutOfMemory& error) {
            EXPECT_STREQ(error.ClassName(), "EOutOfMemory");
            EXPECT_FALSE(error.Message().empty());
        }
        EXPECT_EQ(Contents(stream), "kept");
        EXPECT_EQ(stream.Position(), c.position);

        // The stream is still usable afterwards.
        stream.SetPosition(4);
        Write(stream, "!");
        EXPECT_EQ(Contents(stream), "kept!");
    }
}

TEST(ByteStream, ReserveMakesRoomUpFront) {
    ByteStream stream;
    stream.Reserve(1 << 16);
    const char* data = stream.Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(stream.Size(), 0u);
    const std::string bytes = Pattern(1 << 16);
    for (std::size_t offset = 0; offset < bytes.size(); offset += 100) {
        stream.WriteBuffer(bytes.data() + offset,
                           std::min<std::size_t>(100, bytes.size() - offset));
    }
    EXPECT_EQ(stream.Data(), data);
    EXPECT_EQ(Contents(stream), bytes);

    stream.Reserve(10); // never shrinks
    EXPECT_EQ(Contents(stream), bytes);

    EXPECT_THROW(stream.Reserve(kMaxSize / 2), EOutOfMemory);
    EXPECT_EQ(Contents(stream), bytes);
}

TEST(ByteStream, MovingHandsOverTheBytesAndThePosition) {
    ByteStream source;
    Write(source, "payload");
    source.SetPosition(3);

    ByteStream moved(std::move(source));
    EXPECT_EQ(Contents(moved), "payload");
    EXPECT_EQ(moved.Position(), 3u);
    EXPECT_EQ(source.Size(), 0u);
    EXPECT_EQ(source.Position(), 0u);
    EXPECT_EQ(source.Data(), nullptr);

    ByteStream target;
    Write(target, "old bytes, released by the assignment");
    target = std::move(moved);
    EXPECT_EQ(Contents(target), "payload");
    EXPECT_EQ(target.Position(), 3u);
    EXPECT_EQ(moved.Size(), 0u);

    // A moved-from stream starts over as an empty one.
    Write(moved, "again");
    EXPECT_EQ(Contents(moved), "again");
}

TEST(ByteStream, AsksItsAllocatorForEachBlockAndUsesAllItGives) {
    const CheckingAllocator allocator(1000);
    {
        ByteStream stream(allocator);
        const std::string bytes = Pattern(1513);
        stream.WriteBuffer(bytes.data(), 300);
        // Everything up to the capacity granted, 512 + 1000 bytes, fits without asking again.
        stream.WriteBuffer(bytes.data() + 300, 1212);
        EXPECT_EQ(allocator.requests.size(), 1u);
        stream.WriteBuffer(bytes.data() + 1512, 1);
        // Only the bytes in use need to survive a move, even when the stream has room for more.
        stream.SetPosition(600);
        stream.Reserve(10000);
        EXPECT_EQ(Contents(stream), bytes);
        EXPECT_EQ(stream.Position(), 600u);

        const std::vector<std::pair<std::size_t, std::size_t>> expected = {
            {0, 512}, {1512, 3024}, {1513, 10000}};
        ASSERT_EQ(allocator.requests.size(), expected.size());
        std::size_t oldCapacity = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(allocator.requests[i].usedBytes, expected[i].first);
            EXPECT_EQ(allocator.requests[i].oldCapacity, oldCapacity);
            EXPECT_EQ(allocator.requests[i].newCapacity, expected[i].second);
            oldCapacity = expected[i].second + 1000;
        }
    }
    EXPECT_EQ(allocator.releases, std::vector<std::size_t>{11000});
}

TEST(ByteStream, FallsBackToTheExactSizeWhenTheAllocatorRefusesTheDoubledOne) {
    const CheckingAllocator allocator(0, 1500);
    ByteStream stream(allocator);
    const std::string bytes = Pattern(1600);
    stream.WriteBuffer(bytes.data(), 1000);
    stream.WriteBuffer(bytes.data() + 1000, 300);
    EXPECT_EQ(Contents(stream), bytes.substr(0, 1300));
    ASSERT_GE(allocator.requests.size(), 2u);
    EXPECT_EQ(allocator.requests.rbegin()[1].newCapacity, 2048u);
    EXPECT_EQ(allocator.requests.back().newCapacity, 1300u);

    EXPECT_THROW(stream.WriteBuffer(bytes.data() + 1300, 300), EOutOfMemory);
    EXPECT_EQ(Contents(stream), bytes.substr(0, 1300));
    EXPECT_EQ(stream.Position(), 1300u);
    EXPECT_EQ(allocator.Outstanding(), 1u);
}

TEST(ByteStream, MovesCarryTheAllocatorAlong) {
    const CheckingAllocator first;
    const CheckingAllocator second;
    {
        ByteStream source(second);
        Write(source, "payload");
        ByteStream target(first);
        Write(target, "old bytes");

        target = std::move(source);
        EXPECT_EQ(first.releases.size(), 1u);
        EXPECT_EQ(first.Outstanding(), 0u);
        Write(target, std::string(1000, 'x'));
        EXPECT_EQ(second.Outstanding(), 1u);

        // The moved-from stream starts over with the allocator it had.
        Write(source, "again");
        EXPECT_EQ(second.Outstanding(), 2u);

        ByteStream constructed(std::move(target));
        Write(constructed, std::string(5000, 'y'));
        EXPECT_EQ(Contents(constructed),
                  "payload" + std::string(1000, 'x') + std::string(5000, 'y'));
        EXPECT_EQ(first.Outstanding(), 0u);
        EXPECT_EQ(first.requests.size(), 1u);
    }
    EXPECT_EQ(second.Outstanding(), 0u);
}

} // namespace
} // namespace vantrel::core

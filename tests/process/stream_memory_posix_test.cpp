// The memory for large streams on Linux: streams grown from the heap into mappings and on, as
// the runner grows them, with their bytes checked through every change of block.
#include "platform/stream_memory.hpp"

#include "../common/byte_pattern.hpp"
#include "core/exceptions.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::platform {
namespace {

using core::ByteStream;
using testing::PatternBytes;
using testing::PatternStream;

// Streams are grown on the memory that StreamMemory() gives, and their bytes are compared with a
// known pattern after moves, reuse, refused growth and use from several threads. The allocator
// keeps released blocks for later streams of the whole process, so what one test leaves behind can
// reach the next. Tests that depend on fresh mappings or on particular kept blocks therefore call
// TrimStreamMemory first. WriteInTurns does the growing and checking for two of the tests, while
// IsMapped and MappingFlags ask the kernel about the blocks themselves.
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kHugePage = 2 * kMiB;
constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();

// Whether the `length` bytes at `address` are all mapped in this process.
bool IsMapped(const void* address, std::size_t length) {
    // msync takes only a page-aligned address, so the start is rounded down and the span grows by
    // what was cut off: address 0x5010 with length 0x100 becomes 0x5000 with 0x110.
    const auto start = reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t{4095};
    const std::size_t span = reinterpret_cast<std::uintptr_t>(address) + length - start;
    // ENOMEM is how msync reports a gap in the range, so any other error still counts as mapped.
    // The bytes are never read, which lets a released block be asked about without a crash.
    return ::msync(reinterpret_cast<void*>(start), span, MS_ASYNC) == 0 || errno != ENOMEM;
}

// The flags of the mapping that holds `address` ("VmFlags" of /proc/self/smaps); empty when
// none is found.
std::string MappingFlags(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        // Only a mapping's first line has the form "start-end" in hex. Others fail to parse, even
        // one that begins with a hex digit: "Anonymous:" gives A as start and n as dash, then
        // stops at the o.
        if (fields >> std::hex >> start >> dash >> end && dash == '-') {
            // The end address is exclusive, and the answer holds for the attribute lines that
            // follow, up to the next mapping's first line.
            inside = start <= wanted && wanted < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return "";
}

bool HasTransparentHugePages() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    // The mode in force stands in brackets, as in "always [madvise] never". A file that cannot be
    // read leaves the line empty, which counts as no support.
    return modes.find("[never]") == std::string::npos && !modes.empty();
}

// Writes `expected` into `streams` in turns of `chunk` bytes each, as the runner does with a
// child's output and error, checking each stream whole whenever its block changed.
void WriteInTurns(std::vector<ByteStream*> streams, const std::vector<std::string>& expected,
                  std::size_t chunk) {
    // With null as the last known block, the first write already counts as a move and is checked.
    std::vector<const char*> blocks(streams.size(), nullptr);
    // The offsets come from the first pattern alone, so all patterns must have the same length.
    // The last turn takes what is left: 5 MiB + 17 bytes in chunks of 4093 ends with a write of
    // 3857.
    for (std::size_t offset = 0; offset < expected[0].size(); offset += chunk) {
        const std::size_t count = std::min(chunk, expected[0].size() - offset);
        for (std::size_t i = 0; i < streams.size(); ++i) {
            ByteStream& stream = *streams[i];
            stream.WriteBuffer(expected[i].data() + offset, count);
            ASSERT_EQ(stream.Size(), offset + count);
            ASSERT_EQ(stream.Position(), offset + count);
            if (stream.Data() == blocks[i]) {
                continue;
            }
            blocks[i] = stream.Data();
            SCOPED_TRACE("stream " + std::to_string(i) + " moved at " + std::to_string(offset));
            ASSERT_EQ(std::memcmp(stream.Data(), expected[i].data(), stream.Size()), 0);
            // A smaller stream may still be on the heap, where no such alignment is promised.
            if (stream.Size() >= kHugePage) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stream.Data()) % kHugePage, 0u);
            }
        }
    }
    // A block that grew without changing its address was passed over above, as were bytes written
    // after the last move; this pass covers both.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        ASSERT_EQ(streams[i]->Size(), expected[i].size());
        EXPECT_EQ(std::memcmp(streams[i]->Data(), expected[i].data(), expected[i].size()), 0);
    }
}

TEST(StreamMemory, GrowingKeepsTheBytesAndThePositionThroughEveryMove) {
    struct Case {
        const char* name;
        std::size_t streams;
        std::size_t chunk;
        std::size_t size;
    };
    const Case cases[] = {
        {"one stream, odd chunks across the boundary", 1, 4093, 5 * kMiB + 17},
        {"one write larger than the first mapping", 1, 3 * kMiB + 5, 13 * kMiB},
        {"two streams in turns, as a child's output and error", 2, 64 * 1024, 64 * kMiB},
    };
    const std::vector<std::string> patterns = {PatternBytes(PatternStream::Output, 64 * kMiB),
                                               PatternBytes(PatternStream::Error, 64 * kMiB)};
    // Fresh mappings first, then blocks kept from earlier streams, which hold their bytes.
    for (const bool fresh : {true, false}) {
        for (const Case& c : cases) {
            if (fresh) {
                TrimStreamMemory();
            }
            SCOPED_TRACE(std::string(c.name) + (fresh ? ", fresh" : ", kept blocks"));
            std::vector<ByteStream> streams;
            std::vector<ByteStream*> pointers;
            std::vector<std::string> expected;
            // The pointers taken below stay valid only because the vector never has to reallocate.
            streams.reserve(c.streams);
            for (std::size_t i = 0; i < c.streams; ++i) {
                streams.emplace_back(StreamMemory());
                pointers.push_back(&streams.back());
                // The kept blocks get the other pattern, so that stale bytes would show.
                expected.push_back(patterns[(i + (fresh ? 0 : 1)) % 2].substr(0, c.size));
            }
            WriteInTurns(pointers, expected, c.chunk);
        }
    }
}

TEST(StreamMemory, LargeBlocksAreAlignedAndAskForHugePagesAfterMoves) {
    if (!HasTransparentHugePages()) {
        GTEST_SKIP() << "no transparent huge pages on this system";
    }
    TrimStreamMemory();
    ByteStream output(StreamMemory());
    ByteStream error(StreamMemory());
    const std::vector<std::string> expected = {PatternBytes(PatternStream::Output, 32 * kMiB),
                                               PatternBytes(PatternStream::Error, 32 * kMiB)};
    WriteInTurns({&output, &error}, expected, 64 * 1024);
    for (const ByteStream* stream : {&output, &error}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stream->Data()) % kHugePage, 0u);
        const std::string flags = MappingFlags(stream->Data());
        // "hg" is the kernel's mark for a mapping that was advised to use huge pages. It has to be
        // there after the growth to 32 MiB, not just on the first mapping; an address that was not
        // found gives empty flags and fails too.
        EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    }
}

TEST(StreamMemory, KeepsTwoReleasedBlocksForTheNextStreamsUntilTrimmed) {
    TrimStreamMemory();
    const std::string bytes = PatternBytes(PatternStream::Output, 8 * kMiB);
    struct Released {
        const char* data;
        std::size_t size;
    };
    // After the release these pointers serve only as addresses to ask about or compare, never to
    // read through.
    std::vector<Released> released;
    std::vector<std::unique_ptr<ByteStream>> streams;
    for (const std::size_t size : {3 * kMiB, 5 * kMiB, 8 * kMiB}) {
        streams.push_back(std::make_unique<ByteStream>(StreamMemory()));
        streams.back()->WriteBuffer(bytes.data(), size);
        released.push_back({streams.back()->Data(), size});
    }
    // The order of release decides which blocks are kept, so the streams go one by one in the
    // order 3, 5, 8 MiB.
    for (std::unique_ptr<ByteStream>& stream : streams) {
        stream.reset();
    }
    // The first two stay, for the output and error of the next run; the third goes.
    EXPECT_TRUE(IsMapped(released[0].data, released[0].size));
    EXPECT_TRUE(IsMapped(released[1].data, released[1].size));
    EXPECT_FALSE(IsMapped(released[2].data, released[2].size));

    {
        // The larger kept block serves the next stream that outgrows the heap.
        ByteStream next(StreamMemory());
        // Starting one byte further in the pattern makes the contents differ from what the kept
        // block still holds, so old bytes cannot pass for new ones.
        next.WriteBuffer(bytes.data() + 1, 2 * kMiB + 1);
        EXPECT_EQ(next.Data(), released[1].data);
        EXPECT_EQ(std::memcmp(next.Data(), bytes.data() + 1, next.Size()), 0);

        // Trimming while a stream is alive frees the idle block only; the one in use keeps its
        // address range and bytes.
        TrimStreamMemory();
        EXPECT_FALSE(IsMapped(released[0].data, released[0].size));
        EXPECT_EQ(std::memcmp(next.Data(), bytes.data() + 1, next.Size()), 0);
    }
    // The stream's end put its block back among the kept ones, so it takes another trim to unmap
    // it.
    TrimStreamMemory();
    EXPECT_FALSE(IsMapped(released[1].data, released[1].size));
}

TEST(StreamMemory, AKeptBlockTooSmallForTheFirstWriteIsGrown) {
    TrimStreamMemory();
    const std::string bytes = PatternBytes(PatternStream::Output, 9 * kMiB);
    // A stream of 3 MiB, gone at once, leaves its 4 MiB block kept.
    ByteStream(StreamMemory()).WriteBuffer(bytes.data(), 3 * kMiB);
    ByteStream stream(StreamMemory());
    stream.WriteBuffer(bytes.data(), bytes.size());
    ASSERT_EQ(stream.Size(), bytes.size());
    EXPECT_EQ(std::memcmp(stream.Data(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stream.Data()) % kHugePage, 0u);
}

TEST(StreamMemory, ResizesBetweenTheHeapAndMappingsBothWays) {
    // Streams only grow, but the allocator serves any change of size.
    const std::size_t sizes[] = {100,      kMiB,     3 * kMiB, 40 * kMiB, 3 * kMiB,
                                 kMiB + 7, 5 * kMiB, 64,       2 * kMiB};
    const std::string bytes = PatternBytes(PatternStream::Output, 40 * kMiB);
    const core::BlockAllocator& allocator = StreamMemory();
    core::BlockAllocator::Block block;
    std::size_t used = 0;
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(std::to_string(block.capacity) + " -> " + std::to_string(size));
        // Only the bytes that fit both sizes must survive: 40 MiB to 3 MiB keeps 3 MiB, and the
        // first round keeps none.
        const std::size_t kept = std::min(used, size);
        const core::BlockAllocator::Block resized =
            allocator.Resize(block.data, kept, block.capacity, size);
        ASSERT_NE(resized.data, nullptr);
        ASSERT_GE(resized.capacity, size);
        EXPECT_EQ(std::memcmp(resized.data, bytes.data(), kept), 0);
        // Filling the block to its new size gives the next round known bytes to compare.
        std::memcpy(resized.data, bytes.data(), size);
        block = resized;
        used = size;
    }
    allocator.Release(block.data, block.capacity);
}

TEST(StreamMemory, RaisesOutOfMemoryAndKeepsItsBytes) {
    struct Case {
        const char* name;
        std::size_t held; // bytes in the stream before: on the heap or in a mapping
        std::size_t position;
        std::size_t count;
    };
    // The sum of position and count is what must fit. In the last case it is exactly kMaxSize,
    // which does not wrap by itself, but rounding it up to a page would.
    const Case cases[] = {
        {"heap block, mapping too large to make", 100, kMaxSize / 4, 1},
        {"mapping, too large to grow", 3 * kMiB, kMaxSize / 4, 1},
        {"mapping, length beyond the largest size", 3 * kMiB, kMaxSize - 4, 4},
    };
    const std::string bytes = PatternBytes(PatternStream::Error, 3 * kMiB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream stream(StreamMemory());
        stream.WriteBuffer(bytes.data(), c.held);
        stream.SetPosition(c.position);
        const std::string more(c.count, 'x');
        EXPECT_THROW(stream.WriteBuffer(more.data(), more.size()), EOutOfMemory);
        // A refused write must leave size and contents as they were, although the position lay far
        // past the end.
        ASSERT_EQ(stream.Size(), c.held);
        EXPECT_EQ(std::memcmp(stream.Data(), bytes.data(), c.held), 0);

        // The stream is still usable afterwards.
        stream.SetPosition(c.held);
        stream.WriteBuffer("!", 1);
        EXPECT_EQ(stream.Data()[c.held], '!');
    }
}

TEST(StreamMemory, ServesStreamsOnSeveralThreadsAtOnce) {
    constexpr std::size_t kThreads = 4;
    constexpr std::size_t kRounds = 3;
    // Thread t reads from t to t + 6 MiB, so the extra kThreads bytes keep the highest shift
    // inside the string.
    const std::string bytes = PatternBytes(PatternStream::Output, 6 * kMiB + kThreads);
    // Each thread touches only its own counter, and the counters are read after all joins, so no
    // lock is needed.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, t] {
            // Each thread writes its own shift of the pattern.
            for (std::size_t round = 0; round < kRounds; ++round) {
                ByteStream stream(StreamMemory());
                for (std::size_t offset = 0; offset < 6 * kMiB; offset += 64 * 1024) {
                    stream.WriteBuffer(bytes.data() + t + offset, 64 * 1024);
                }
                if (std::memcmp(stream.Data(), bytes.data() + t, 6 * kMiB) != 0) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

} // namespace
} // namespace vantrel::platform

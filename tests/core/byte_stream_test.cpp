#include "core/byte_stream.hpp"

#include "core/exceptions.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

// The out-of-memory tests ask for blocks no system can give; under AddressSanitizer such a
// request must come back empty, as it does without it, rather than stop the program.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace vantrel::core {
namespace {

constexpr std::size_t kMaxSize = std::numeric_limits<std::size_t>::max();

std::string Contents(const ByteStream &stream) {
    return std::string(stream.Data(), stream.Size());
}

void Write(ByteStream &stream, const std::string &bytes) {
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

TEST(ByteStream, ReadsBackWhatWasWrittenAcrossManyGrowths) {
    const std::string data = Pattern(1 << 20);
    ByteStream stream;
    for (std::size_t offset = 0; offset < data.size(); offset += 1000) {
        stream.WriteBuffer(data.data() + offset, std::min<std::size_t>(1000, data.size() - offset));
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
        void *dirty = std::malloc(256);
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
        const char *name;
        std::size_t position;
        std::size_t count;
    };
    const Case cases[] = {
        {"end overflows", kMaxSize - 1, 4},
        {"end at the very top", kMaxSize - 4, 4},
        {"block too large to allocate", kMaxSize / 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream stream;
        Write(stream, "kept");
        stream.SetPosition(c.position);
        const std::string bytes(c.count, 'x');
        try {
            stream.WriteBuffer(bytes.data(), bytes.size());
            ADD_FAILURE() << "no exception";
        } catch (const EOutOfMemory &error) {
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
    const char *data = stream.Data();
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

} // namespace
} // namespace vantrel::core

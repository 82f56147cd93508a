// What a stream keeps of new bytes under its limit.
#include "core/stream_limit.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel::core {
namespace {

constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

TEST(StreamLimitTest, KeepsWhatFitsAndMarksTheOverflow) {
    const struct {
        const char* what;
        StreamLimit limit;
        std::size_t held;
        std::size_t count;
        std::size_t kept;
        bool overflowed;
    } cases[] = {
        {"no limit", {0, true}, kMax - 1, kMax, kMax, false},
        {"within the limit", {10, true}, 3, 4, 4, false},
        {"filling it exactly", {10, true}, 6, 4, 4, false},
        {"nothing new at the limit", {10, true}, 10, 0, 0, false},
        {"one byte past it", {10, true}, 6, 5, 4, true},
        {"already full", {10, true}, 10, 1, 0, true},
        {"held past the limit", {10, true}, 12, 1, 0, true},
        {"room near the largest size", {kMax, true}, kMax - 2, 3, 2, true},
        // A stream that keeps nothing past its limit drops the part that would still fit.
        {"overflow keeping nothing", {10, false}, 6, 5, 0, true},
        {"within the limit keeping nothing past it", {10, false}, 6, 4, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamLimit limit = c.limit;
        EXPECT_EQ(limit.Keep(c.held, c.count), c.kept);
        EXPECT_EQ(limit.overflowed, c.overflowed);
    }
}

TEST(StreamLimitTest, ChunkAfterChunkAStreamThatKeepsNothingPastItsLimitStaysClosed) {
    // Reads of 6 bytes, then one of 1 that would fit in the room the dropped chunk left.
    for (const bool keepsFirstPart : {true, false}) {
        SCOPED_TRACE(keepsFirstPart ? "keeps its first part" : "keeps nothing past its limit");
        StreamLimit limit{10, keepsFirstPart};
        std::size_t held = 0;
        held += limit.Keep(held, 6);
        EXPECT_FALSE(limit.overflowed);
        held += limit.Keep(held, 6);
        EXPECT_TRUE(limit.overflowed);
        held += limit.Keep(held, 1);
        EXPECT_EQ(held, keepsFirstPart ? 10u : 6u);
    }
}

TEST(StreamLimitTest, AMeasuredStreamCountsTheRoomItsBytesTakeAndDropsAChunkThatDoesNotFit) {
    // Each zero byte takes three, every other byte one, as a pane shows them.
    const auto zeroTakesThree = [](std::string_view bytes) {
        std::size_t room = 0;
        for (const char c : bytes)
            room += c == '\0' ? 3 : 1;
        return room;
    };
    StreamLimit limit{10, false, zeroTakesThree};
    std::size_t held = 0;
    held += limit.Keep(held, std::string_view("ab\0", 3)); // 5 of 10
    EXPECT_EQ(held, 3u);
    held += limit.Keep(held, std::string_view("\0ab", 3)); // 10 of 10: fits exactly
    EXPECT_EQ(held, 6u);
    EXPECT_FALSE(limit.overflowed);
    EXPECT_EQ(limit.Keep(held, std::string_view("\0", 1)), 0u); // 4 bytes of 3: past it
    EXPECT_TRUE(limit.overflowed);
    EXPECT_EQ(limit.Keep(held, std::string_view("")), 0u);
}

} // namespace
} // namespace vantrel::core

#include <gtest/gtest.h>

#include "core/centring.hpp"

namespace vantrel::core {
namespace {

TEST(CentredOrigin, HalfTheRoomLeftNeverBeyondTheCorner) {
    struct Case {
        Extent screen, window;
        int left, top;
    };
    const Case cases[] = {
        {{1280, 1024}, {574, 630}, 353, 197},
        // An odd room: the half pixel is dropped.
        {{1281, 1025}, {574, 630}, 353, 197},
        {{575, 631}, {574, 630}, 0, 0},
        {{574, 630}, {574, 630}, 0, 0},
        // Larger than the display on one side or both: that side starts at the corner.
        {{573, 629}, {574, 630}, 0, 0},
        {{500, 1024}, {574, 630}, 0, 197},
        {{800, 600}, {574, 630}, 113, 0},
        {{0, 0}, {574, 630}, 0, 0},
    };
    for (const Case& c : cases) {
        const Origin origin = CentredOrigin(c.screen, c.window);
        EXPECT_EQ(origin.left, c.left) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(origin.top, c.top) << c.screen.width << "x" << c.screen.height;
    }
}

} // namespace
} // namespace vantrel::core

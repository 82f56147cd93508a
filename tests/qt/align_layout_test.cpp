#include <gtest/gtest.h>

#include "platform/qt/align_layout.hpp"

namespace vantrel::platform::qt {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << '(' << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height << ')';
}

namespace {

// A top band, a bottom band and the pane between them, inside a panel with a 1-pixel edge,
// and a child placed by its own bounds. Designed for an area of 400 x 329.
const std::vector<AlignedChild> kBands = {
    {TAlign::alTop, {1, 1, 400, 80}},
    {TAlign::alBottom, {1, 300, 400, 30}},
    {TAlign::alClient, {1, 81, 400, 219}},
    {TAlign::alNone, {6, 16, 120, 40}},
};

TEST(AlignChildren, BandsKeepTheirHeightAndThePaneTakesTheRest) {
    struct Case {
        Rect area;
        std::vector<Rect> placed;
    };
    const Case cases[] = {
        // The designed size.
        {{1, 1, 400, 329},
         {{1, 1, 400, 80}, {1, 300, 400, 30}, {1, 81, 400, 219}, {6, 16, 120, 40}}},
        // Wider and lower: only the pane changes its height; the bands follow the width.
        {{1, 1, 600, 200},
         {{1, 1, 600, 80}, {1, 171, 600, 30}, {1, 81, 600, 90}, {6, 16, 120, 40}}},
        // Lower than the two bands: the pane has no height left, the bands keep theirs.
        {{1, 1, 100, 90}, {{1, 1, 100, 80}, {1, 61, 100, 30}, {1, 81, 100, 0}, {6, 16, 120, 40}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignChildren(c.area, kBands), c.placed) << c.area;
}

TEST(AlignChildren, StacksSeveralBandsFromTheirEdgeInDesignedOrder) {
    // Given out of order: the upper top band and the lower bottom band sit at the edges.
    const std::vector<AlignedChild> children = {
        {TAlign::alTop, {0, 50, 10, 20}},   {TAlign::alBottom, {0, 60, 10, 5}},
        {TAlign::alTop, {0, 0, 10, 30}},    {TAlign::alBottom, {0, 90, 10, 10}},
        {TAlign::alClient, {0, 0, 10, 10}},
    };
    const std::vector<Rect> placed = {
        {0, 30, 40, 20}, {0, 85, 40, 5}, {0, 0, 40, 30}, {0, 90, 40, 10}, {0, 50, 40, 35},
    };
    EXPECT_EQ(AlignChildren({0, 0, 40, 100}, children), placed);
}

} // namespace
} // namespace vantrel::platform::qt

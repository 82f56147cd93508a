#include <gtest/gtest.h>

#include "platform/qt/align_layout.hpp"

namespace vantrel::platform::qt {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << '(' << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height << ')';
}

namespace {

// The main window's bands: a top band, a bottom band and the pane between them, inside a
// panel with a 1-pixel edge.
const std::vector<AlignedChild> kBands = {
    {TAlign::alTop, {1, 1, 564, 104}},
    {TAlign::alBottom, {1, 554, 564, 48}},
    {TAlign::alClient, {1, 105, 564, 449}},
    {TAlign::alNone, {6, 16, 299, 41}},
};

TEST(AlignChildren, BandsKeepTheirHeightAndThePaneTakesTheRest) {
    struct Case {
        Rect area;
        std::vector<Rect> placed;
    };
    const Case cases[] = {
        // The designed size.
        {{1, 1, 564, 601},
         {{1, 1, 564, 104}, {1, 554, 564, 48}, {1, 105, 564, 449}, {6, 16, 299, 41}}},
        // Wider and lower: only the pane changes its height; the bands follow the width.
        {{1, 1, 798, 300},
         {{1, 1, 798, 104}, {1, 253, 798, 48}, {1, 105, 798, 148}, {6, 16, 299, 41}}},
        // Lower than the two bands: the pane has no height left, the bands keep theirs.
        {{1, 1, 100, 120},
         {{1, 1, 100, 104}, {1, 73, 100, 48}, {1, 105, 100, 0}, {6, 16, 299, 41}}},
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

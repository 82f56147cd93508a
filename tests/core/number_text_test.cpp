/*
 * Checks that a count is written with a comma before each group of three digits, from zero up to
 * the largest 64-bit value, whose 20 digits make a leading group of two and six commas.
 */
#include "core/number_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vantrel::core {
namespace {

TEST(WithThousandsSeparators, GroupsOfThreeFromTheRight) {
    struct Case {
        std::uint64_t count;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1150, "1,150"},
        {20000, "20,000"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithThousandsSeparators(c.count), c.text);
    }
}

} // namespace
} // namespace vantrel::core

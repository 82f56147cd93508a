/*
 * Checks that ErrorBoxText appends a full stop when the last byte sorts above '.' and otherwise
 * returns the message unchanged, an empty one included.
 */
#include "core/error_text.hpp"

#include "core/texts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

// Bytes must compare as unsigned: the 0xA9 that ends "\xC3\xA9" lies above '.' (0x2E), but as a
// signed char it would be negative and get no stop.
TEST(ErrorBoxText, AddsAFullStopAfterBytesAboveTheStop) {
    struct Case {
        std::string message;
        std::string text;
    };
    const std::string tooLarge = texts::kPaneTooLarge;
    const Case cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"abc.", "abc."},
        {"failed!", "failed!"},
        {texts::kCreateProcessFailed, texts::kCreateProcessFailed},
        {"a ", "a "},
        {"x-", "x-"},  // '-' sorts just before '.'
        {"x/", "x/."}, // '/' sorts just after it
        {"(1)", "(1)"},
        {"\t", "\t"},
        {"~", "~."},
        // A multi-byte character ends in a byte >= 0x80.
        {tooLarge, tooLarge + "."},
        {"\xC3\xA9", "\xC3\xA9."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.text);
    }
}

} // namespace
} // namespace vantrel::core

#include "core/integer_text.hpp"

#include <array>

namespace vantrel::core {
namespace {

constexpr std::uint64_t kLargestHex = 0xFFFFFFFFu;
constexpr std::uint64_t kLargestPositive = 0x7FFFFFFFu;
constexpr std::uint64_t kLargestNegative = 0x80000000u;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The digits of `digits` in `base` as one number no larger than `limit`; nothing when a
// character is not such a digit, when there are none, or when the number passes `limit`.
std::optional<std::uint64_t> DigitsValue(std::string_view digits, int base, std::uint64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        // limit < 2^32 and base <= 16, so this never wraps.
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

// The length of the hexadecimal prefix that `text` starts with, 0 when none.
std::size_t HexPrefixLength(std::string_view text) {
    for (const std::string_view prefix :
         std::array<std::string_view, 5>{"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return prefix.size();
        }
    }
    return 0;
}

} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);

    if (const std::size_t prefix = HexPrefixLength(text); prefix > 0) {
        const auto bits = DigitsValue(text.substr(prefix), 16, kLargestHex);
        if (!bits) {
            return std::nullopt;
        }
        // The 32-bit pattern taken as a signed number (two's complement).
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
    }

    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto magnitude = DigitsValue(text, 10, negative ? kLargestNegative : kLargestPositive);
    if (!magnitude) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace vantrel::core

// Fuzz target: the integer rule on any text, against a second reading of the same rule built
// on std::from_chars.
#include "core/integer_text.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// An empty text gives false, so a bare sign or a prefix with nothing after it is no number.
bool AllDigits(std::string_view text, bool hex) {
    for (const char c : text) {
        const bool decimal = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!decimal && !(hex && letter)) {
            return false;
        }
    }
    return !text.empty();
}

// Leading spaces are skipped, but no other blank is. A hex prefix is looked for before a sign, so
// "-0x10" falls through to the decimal branch and fails there at the 'x'.
std::optional<std::int32_t> Expected(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const std::string_view digits = text.substr(prefix.size());
            std::uint32_t bits = 0;
            if (!AllDigits(digits, true)) {
                return std::nullopt;
            }
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
            if (error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            // Hex digits give the bit pattern, not a magnitude: "$FFFFFFFF" becomes -1 and
            // "0x80000000" becomes INT32_MIN. A ninth significant digit overflows the 32 bits and
            // was turned away above.
            return static_cast<std::int32_t>(bits);
        }
    }
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    // Needed because from_chars takes a minus of its own for a signed type: without this check
    // "--5" would lose one sign here, parse as -5 and come out as 5.
    if (!AllDigits(text, false)) {
        return std::nullopt;
    }
    // Held in 64 bits so that "-2147483648" works: its magnitude, 2147483648, does not fit an
    // int32 until it is negated.
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (vantrel::core::ParseInteger(text) != Expected(text)) {
        // The length goes in as the precision because the fuzzer's bytes have no terminating null.
        std::fprintf(stderr, "ParseInteger disagrees on \"%.*s\"\n", static_cast<int>(size),
                     text.data());
        std::abort();
    }
    return 0;
}

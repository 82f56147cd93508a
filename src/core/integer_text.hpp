// Reading a whole text as a signed 32-bit integer, the way Pascal's Val reads one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::core {

// The integer the whole of `text` spells, or nothing when it spells none.
//
// Spaces at the start are skipped (spaces only, as Val does: a tab is an error). Then comes
// either an optional "+" or "-" followed by decimal digits, or one of the prefixes "0x",
// "0X", "$", "x" or "X" followed by hexadecimal digits of either case. Anything else, at any
// place (also blanks after the number), makes it fail, as does an empty text or a prefix or
// sign with no digits after it.
//
// Range: a decimal number must lie within -2147483648..2147483647. A hexadecimal number may
// use all 32 bits, up to 0xFFFFFFFF; it stands for its bit pattern read as a signed 32-bit
// integer, so "$FFFFFFFF" is -1 and "0x80000000" is -2147483648. Leading zeros never count
// against the range.
std::optional<std::int32_t> ParseInteger(std::string_view text);

} // namespace vantrel::core

// Cutting UTF-8 text to a number of bytes without splitting a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace vantrel::core {

// The longest start of `text` that is at most `maxBytes` bytes long and does not end inside a
// character: `text` itself when it fits, else its first `maxBytes` bytes less the first bytes
// of a character that the limit would cut in two. Bytes that are no part of a well-formed
// character are counted as characters of one byte, so the cut never moves back by more than
// three bytes.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0 when there is
// none there (a stray byte, a cut-off sequence, an overlong form, a surrogate, or a value
// above U+10FFFF).
std::size_t WellFormedUtf8Length(std::string_view bytes);

// Whether `text` is well-formed UTF-8 throughout.
bool IsWellFormedUtf8(std::string_view text);

} // namespace vantrel::core

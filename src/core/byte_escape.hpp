// Bytes that are not UTF-8, carried through a text box and back unchanged.
//
// A file name on Linux is any string of bytes, but a text box holds Unicode text. Each byte
// that is not part of a well-formed UTF-8 character stands in the text for one character of
// the private use area, U+F700 plus the byte's value (U+F780..U+F7FF), and becomes that byte
// again when the text is read back. A well-formed character that is itself one of these 128
// has each of its three bytes written the same way, so that every string of bytes comes back
// exactly as it was. Those characters are the only text that does not come back: a box that
// holds one reads back as the byte it stands for.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// The characters that stand for the bytes 0x80..0xFF.
inline constexpr char32_t kFirstByteCharacter = 0xF780;
inline constexpr char32_t kLastByteCharacter = 0xF7FF;

// `bytes` as well-formed UTF-8: its well-formed characters as they are, every other byte
// (and every byte of U+F780..U+F7FF) as U+F700 plus the byte.
std::string EscapeBytesAsText(std::string_view bytes);

// The bytes that `text` stands for: each U+F780..U+F7FF becomes the byte U+F700 below it;
// everything else stays as it is.
std::string BytesFromEscapedText(std::string_view text);

} // namespace vantrel::core

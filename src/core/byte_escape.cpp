/*
 * Both directions walk the input from the front and drop what each step has handled.
 * IsEscapeCharacter serves both: it finds the triples to turn back into bytes, and on the way to
 * text it catches input that already looks like one.
 */
#include "core/byte_escape.hpp"

#include "core/utf8_cut.hpp"

#include <cstddef>

namespace vantrel::core {
namespace {

// U+F700 + byte in UTF-8 is EF, then 9E or 9F, then 80..BF.
constexpr unsigned char kEscapeLead = 0xEF;
constexpr unsigned char kEscapeSecondLow = 0x9E;
constexpr unsigned char kEscapeSecondHigh = 0x9F;

bool IsContinuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

bool IsEscapeCharacter(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kEscapeLead &&
           (static_cast<unsigned char>(bytes[1]) == kEscapeSecondLow ||
            static_cast<unsigned char>(bytes[1]) == kEscapeSecondHigh) &&
           IsContinuation(static_cast<unsigned char>(bytes[2]));
}

// Needs a byte of at least 0x80, since a lower one would give a second byte that IsEscapeCharacter
// rejects. Byte 0xE9 makes code 0xF7E9, written EF 9F A9.
void AppendEscaped(std::string& text, unsigned char byte) {
    const unsigned code = 0xF700u + byte;
    text += static_cast<char>(kEscapeLead);
    text += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
    text += static_cast<char>(0x80u | (code & 0x3Fu));
}

} // namespace

std::string EscapeBytesAsText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        std::size_t length = WellFormedUtf8Length(bytes);
        if (length == 0 || IsEscapeCharacter(bytes.substr(0, length))) {
            // A stray byte goes alone: whatever follows it is looked at afresh.
            length = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < length; ++i)
                AppendEscaped(text, static_cast<unsigned char>(bytes[i]));
        } else {
            text.append(bytes.substr(0, length));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string BytesFromEscapedText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        if (IsEscapeCharacter(text)) {
            const auto second = static_cast<unsigned char>(text[1]);
            const auto third = static_cast<unsigned char>(text[2]);
            // Bit 6 comes from the second byte and bits 0 to 5 from the third: 9F A9 gives 0x80 |
            // 0x40 | 0x29 = 0xE9.
            bytes += static_cast<char>(0x80u | ((second & 0x01u) << 6) | (third & 0x3Fu));
            text.remove_prefix(3);
        } else {
            // Going on by single bytes is enough, because EF never occurs inside another
            // well-formed character.
            bytes += text.front();
            text.remove_prefix(1);
        }
    }
    return bytes;
}

} // namespace vantrel::core

#include "core/byte_escape.hpp"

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

// The length of the well-formed UTF-8 character at the start of `bytes`, or 0 when there is
// none there (a stray byte, a cut-off sequence, an overlong form, a surrogate, or a value
// above U+10FFFF).
std::size_t WellFormedLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte's range depends on the lead: it is what rules out overlong forms,
    // surrogates and values beyond U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return length;
}

bool IsEscapeCharacter(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kEscapeLead &&
           (static_cast<unsigned char>(bytes[1]) == kEscapeSecondLow ||
            static_cast<unsigned char>(bytes[1]) == kEscapeSecondHigh) &&
           IsContinuation(static_cast<unsigned char>(bytes[2]));
}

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
        std::size_t length = WellFormedLength(bytes);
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
            bytes += static_cast<char>(0x80u | ((second & 0x01u) << 6) | (third & 0x3Fu));
            text.remove_prefix(3);
        } else {
            bytes += text.front();
            text.remove_prefix(1);
        }
    }
    return bytes;
}

} // namespace vantrel::core

#include "core/utf8_cut.hpp"

namespace vantrel::core {
namespace {

constexpr std::size_t kLongestCharacter = 4;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes the character that starts with `lead` takes; 1 for a byte that starts none.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

} // namespace

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Only a continuation byte just past the limit can belong to a character the limit cuts.
    if (IsContinuation(static_cast<unsigned char>(text[maxBytes]))) {
        for (std::size_t back = 1; back < kLongestCharacter && back <= maxBytes; ++back) {
            const auto byte = static_cast<unsigned char>(text[maxBytes - back]);
            if (!IsContinuation(byte)) {
                return text.substr(0, CharacterLength(byte) > back ? maxBytes - back : maxBytes);
            }
        }
    }
    return text.substr(0, maxBytes);
}

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in (which rules
        // out overlong forms, surrogates and code points past U+10FFFF).
        std::size_t length = 0;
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
            return false;
        }
        if (text.size() - at < length)
            return false;
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t next = 2; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if (byte < 0x80 || byte > 0xBF)
                return false;
        }
        at += length;
    }
    return true;
}

} // namespace vantrel::core

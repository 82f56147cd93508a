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

} // namespace vantrel::core

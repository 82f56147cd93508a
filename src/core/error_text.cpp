#include "core/error_text.hpp"

namespace vantrel::core {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Compared as a byte: the last byte of a multi-byte character is >= 0x80 and so gets the
    // stop, while a message already ending in ".", "!", a blank or the like does not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        text.push_back('.');
    }
    return text;
}

} // namespace vantrel::core

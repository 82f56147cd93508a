/*
 * Percent-encodes a path byte by byte, so a character of two UTF-8 bytes becomes two escapes.
 */
#include "core/file_url.hpp"

namespace vantrel::core {

namespace {

bool KeptAsItIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

} // namespace

std::string FileUrl(std::string_view path) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + path.size() * 3);
    for (const char byte : path) {
        // Where char is signed, a byte from 0x80 up would shift to a negative index; unsigned,
        // 0xC3 picks C and 3.
        const auto c = static_cast<unsigned char>(byte);
        if (KeptAsItIs(c)) {
            url += byte;
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

} // namespace vantrel::core

// A console program on Windows writes in the ANSI code page; the program's text is UTF-8.
#include "platform/child_output_text.hpp"

#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

std::string TextOfChildOutput(std::string_view bytes) {
    return win32::Utf8FromAnsi(bytes);
}

std::size_t MostTextOfChildOutput(std::string_view bytes) {
    std::size_t most = bytes.size();
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            most += 2;
    return most;
}

} // namespace vantrel::platform

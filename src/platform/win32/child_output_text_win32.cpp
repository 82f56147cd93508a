// A console program on Windows writes in the ANSI code page, or passes on text in another
// encoding (a UTF-8 script's lines); the program's text is UTF-8.
#include "platform/child_output_text.hpp"

#include "core/utf8_cut.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

std::string TextOfChildOutput(std::string_view bytes) {
    // Line by line: perl writes the script's path in the code page, but quotes the script's
    // own lines in the script's encoding, most often UTF-8, which then stays as it is.
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line =
            bytes.substr(0, end == std::string_view::npos ? end : end + 1);
        bytes.remove_prefix(line.size());
        if (core::IsWellFormedUtf8(line))
            text += line;
        else
            text += win32::Utf8FromAnsi(line);
    }
    return text;
}

std::size_t MostTextOfChildOutput(std::string_view bytes) {
    std::size_t most = bytes.size();
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80)
            most += 2;
    return most;
}

bool ChildOutputIsItsText() {
    return false;
}

} // namespace vantrel::platform

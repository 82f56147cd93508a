/*
 * Normalises raw bytes into the text a pane keeps, and offers small helpers to append, take off
 * and replace lines of such text. IntoPaneText does the conversion in two steps, zero bytes first
 * and carriage returns second, and PaneTextFromBytes runs it on a copy. The helpers keep no state
 * between calls.
 */
#include "core/pane_text.hpp"
#include "core/byte_count.hpp"

#include <algorithm>
#include <cstring>

namespace vantrel::core {

std::string PaneTextFromBytes(std::string_view bytes) {
    return IntoPaneText(std::string(bytes));
}

std::string IntoPaneText(std::string bytes) {
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    if (std::memchr(data, '\0', size) != nullptr) {
        // A text control would end at a zero byte and hide all that follows it (the syntax
        // errors, say); the zero shows as a sign of its own instead. The text grows: made anew.
        std::string text;
        // The sign is three bytes in place of one, so each zero adds two: 10 bytes with 3 zeros
        // need 16.
        text.reserve(size + 2 * CountByte(bytes, '\0'));
        for (const char byte : bytes) {
            if (byte == '\0')
                text.append(kZeroByteSign);
            else
                text.push_back(byte);
        }
        bytes = std::move(text);
    }
    // Every CR LF and lone CR becomes one "\n", moving the rest down in runs between CRs.
    char* const begin = bytes.data();
    // Pointer and length are taken anew, since the step above may have replaced the string.
    const std::size_t length = bytes.size();
    const char* next = static_cast<const char*>(std::memchr(begin, '\r', length));
    if (next == nullptr)
        return bytes;
    char* out = begin + (next - begin);
    const char* const end = begin + length;
    // `out` never passes `from`, as each round writes one byte for the one or two it reads, so no
    // unread byte is overwritten. "a\r\nb\rc" becomes "a\nb\nc": "b" moves from 3 to 2, "c" from 5
    // to 4, and the size ends at 5.
    while (next != nullptr) {
        *out++ = '\n';
        const char* from = next + 1;
        // A CR as the last byte has nothing after it to look at. In "\r\r\n" the first CR stands
        // alone, so two breaks come out.
        if (from < end && *from == '\n')
            ++from;
        next =
            static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
        const char* const runEnd = next != nullptr ? next : end;
        // Source and target may overlap, which memcpy does not allow.
        std::memmove(out, from, static_cast<std::size_t>(runEnd - from));
        out += runEnd - from;
    }
    bytes.resize(static_cast<std::size_t>(out - begin));
    return bytes;
}

std::string WithControlPictures(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char byte : text) {
        // Where char is signed, a byte from 0x80 on would be negative and pass for a control
        // character without this cast.
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20) {
            // A picture is three bytes of UTF-8.
            const char32_t picture = ControlPicture(code);
            // ESC (0x1B) has the picture U+241B and is written as E2 90 9B. DEL is not below 0x20
            // and stays as it is.
            shown += static_cast<char>(0xE0 | (picture >> 12));
            shown += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
            shown += static_cast<char>(0x80 | (picture & 0x3F));
        } else {
            shown += byte;
        }
    }
    return shown;
}

std::string AppendPaneLine(std::string_view text, std::string_view line) {
    return std::string(text) + PaneLineAfter(text, line);
}

std::string PaneLineAfter(std::string_view text, std::string_view line) {
    std::string after;
    after.reserve(line.size() + 1);
    // The text keeps its style: after "a\n" the line "b" gives "b\n", after "a" it gives "\nb".
    if (text.empty() || text.back() == '\n')
        after.append(line).push_back('\n');
    else
        after.append("\n").append(line);
    return after;
}

void ReplacePaneText(std::string& kept, std::string_view text) {
    constexpr std::size_t kSpareAllowed = std::size_t{1} << 20;
    // For a 100-byte text, a buffer above 1 MiB and 200 bytes is given back. `text` must not point
    // into `kept`, whose buffer may be gone before the assignment.
    if (kept.capacity() > 2 * text.size() + kSpareAllowed)
        std::string().swap(kept);
    kept.assign(text);
}

std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a "\n" the whole rest is taken. A blank line and an empty text return the same, so a
    // caller that loops must test `text` itself.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace vantrel::core

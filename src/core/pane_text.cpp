#include "core/pane_text.hpp"

namespace vantrel::core {

std::string PaneTextFromBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\0') {
            // A text control would end at a zero byte and hide all that follows it (the
            // syntax errors, say); the zero shows as a sign of its own instead.
            text.append(kZeroByteSign);
        } else if (byte == '\r') {
            text.push_back('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            text.push_back(byte);
        }
    }
    return text;
}

std::string AppendPaneLine(std::string_view text, std::string_view line) {
    return std::string(text) + PaneLineAfter(text, line);
}

std::string PaneLineAfter(std::string_view text, std::string_view line) {
    std::string after;
    after.reserve(line.size() + 1);
    if (text.empty() || text.back() == '\n')
        after.append(line).push_back('\n');
    else
        after.append("\n").append(line);
    return after;
}

void ReplacePaneText(std::string& kept, std::string_view text) {
    constexpr std::size_t kSpareAllowed = std::size_t{1} << 20;
    if (kept.capacity() > 2 * text.size() + kSpareAllowed)
        std::string().swap(kept);
    kept.assign(text);
}

std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace vantrel::core

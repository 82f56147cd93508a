/*
 * Turns split messages into short strings that a test can compare at a glance, and fills a
 * script's path into the recorded outputs. ShapeOf and LocationsOf walk the same list in the same
 * order, so the nth entry of one describes the same message as the nth entry of the other.
 */
#include "perl_outputs.hpp"

namespace vantrel::core::testing {

std::string ShapeOf(const std::vector<PerlMessage>& messages) {
    std::string shape;
    for (const PerlMessage& message : messages) {
        // The blank goes before each entry but the first, so an empty list gives an empty string.
        if (!shape.empty()) {
            shape += ' ';
        }
        switch (message.kind) {
        case MessageClass::Error:
            shape += 'E';
            break;
        case MessageClass::Warning:
            shape += 'W';
            break;
        case MessageClass::VerdictOk:
            shape += 'O';
            break;
        case MessageClass::VerdictFailed:
            shape += 'F';
            break;
        case MessageClass::Other:
            shape += 'N';
            break;
        }
        shape += std::to_string(message.lineCount);
    }
    return shape;
}

std::string LocationsOf(std::string_view paneText, const std::vector<PerlMessage>& messages,
                        std::string_view scriptPath) {
    std::string text;
    for (const PerlMessage& message : messages) {
        if (!text.empty()) {
            text += ' ';
        }
        // The message holds no text of its own for this, so `paneText` must be the text the
        // messages were split from.
        const std::optional<SourceLocation> at = LocationOfMessage(paneText, message, scriptPath);
        if (!at) {
            text += '-';
        } else if (at->file != scriptPath) {
            text += "?" + at->file;
        } else {
            text += std::to_string(at->line);
        }
    }
    return text;
}

std::string WithScriptPath(std::string_view text, std::string_view scriptPath) {
    constexpr std::string_view kToken = "SCRIPT";
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(kToken); at != std::string_view::npos;
         at = text.find(kToken, start)) {
        out.append(text.substr(start, at - start));
        out.append(scriptPath);
        // The search goes on in `text` after the token, never in `out`, so a path that itself
        // contains "SCRIPT" is not replaced again.
        start = at + kToken.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace vantrel::core::testing

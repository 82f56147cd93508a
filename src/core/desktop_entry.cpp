/*
 * Builds a desktop entry by appending one key line after another to a single string. The program's
 * path passes through two layers, first the quoting of an Exec argument and then the escaping of a
 * string value, which a reader undoes in the reverse order.
 */
#include "core/desktop_entry.hpp"

namespace vantrel::core {

std::string EscapeDesktopString(std::string_view value) {
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case ' ':
            // A value that is a single blank is first and last at once and becomes one \s.
            escaped += (i == 0 || i + 1 == value.size()) ? "\\s" : " ";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string QuoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        switch (c) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += '\\';
            quoted += c;
            break;
        case '%':
            quoted += "%%";
            break;
        default:
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::string DesktopEntryText(const DesktopEntry& entry) {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + EscapeDesktopString(entry.name) + "\n";
    text += "Comment=" + EscapeDesktopString(entry.comment) + "\n";
    // The order of the two calls matters: a backslash in the path is doubled by the quoting and
    // doubled again by the escaping, so four are written. %f is added after the quoting, which
    // would turn it into %%f.
    text += "Exec=" + EscapeDesktopString(QuoteExecArgument(entry.program) + " %f") + "\n";
    text += "Icon=" + EscapeDesktopString(entry.icon) + "\n";
    if (!entry.workingDirectory.empty()) {
        text += "Path=" + EscapeDesktopString(entry.workingDirectory) + "\n";
    }
    if (!entry.mimeTypes.empty()) {
        text += "MimeType=";
        for (const auto& type : entry.mimeTypes) {
            text += type + ";";
        }
        text += "\n";
    }
    text += "Terminal=false\n";
    return text;
}

} // namespace vantrel::core

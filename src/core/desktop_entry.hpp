// The text of a freedesktop.org desktop entry that starts a program on the files given to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

struct DesktopEntry {
    std::string name;
    std::string comment;
    // The program's file, started on one chosen file (the %f field code): the program checks
    // one script, so a file manager given several starts one program for each.
    std::string program;
    // An icon name, or the absolute path of an image.
    std::string icon;
    // Left out of the entry when empty.
    std::string workingDirectory;
    // The file types the program offers to open; left out of the entry when empty. Each is a
    // plain type name such as "text/plain", with no ';' in it.
    std::vector<std::string> mimeTypes;
};

// The whole entry: the [Desktop Entry] group with Type=Application, Name, Comment (also when
// empty), Exec, Icon, Path and MimeType when given, and Terminal=false, one line each.
std::string DesktopEntryText(const DesktopEntry& entry);

// `value` escaped as a desktop entry value of the string type: backslash, newline, tab and
// carriage return get their backslash escapes, and a blank at either end is written \s so that
// a reader who trims the value keeps it.
std::string EscapeDesktopString(std::string_view value);

// `argument` as one argument of an Exec line, before the string escaping above: in double
// quotes, with ", `, $ and \ preceded by a backslash and each % doubled, so that neither a
// blank nor a field code in it has any effect.
std::string QuoteExecArgument(std::string_view argument);

} // namespace vantrel::core

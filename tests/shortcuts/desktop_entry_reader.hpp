// Reading desktop entries back the way a desktop environment reads them, written from the
// format's rules alone so that it checks the writer rather than mirrors it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// The keys of the [Desktop Entry] group with their values as stored (still escaped, trimmed
// of blanks at either end as readers trim them). Nothing when the text is not one group of
// well-formed, distinct keys.
std::optional<std::map<std::string, std::string>> ReadDesktopEntry(std::string_view text);

// A stored value of the string type unescaped (\s \n \t \r \\); nothing for another escape.
std::optional<std::string> UnescapeString(std::string_view stored);

// The program and its arguments that an unescaped Exec value starts on `files`: blanks
// separate arguments, double quotes group them, inside quotes a backslash escapes only
// " ` $ \ and those four must be escaped, outside quotes every reserved character is refused,
// %% is a percent sign, a lone %F stands for all the files and a lone %f for the first (a
// launcher starts the program once per file). Nothing when the value breaks
// any of these rules.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec,
                                                      const std::vector<std::string>& files);

} // namespace vantrel::testing

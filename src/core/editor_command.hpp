// The command that opens a file at a line in the user's editor, made from a settings text such
// as `code -g "%f:%l"`, `gedit +%l "%f"` or `notepad++ -n%l "%f"`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// The arguments (the program first) that open `file` at `line` with the editor `command`
// names; nothing when `command` holds no word (the caller then leaves the file to the
// system's own handler) or its first word is empty.
//
// `command` is split into words first: blanks (space, tab, CR, LF) outside double quotes
// separate them; a double quote opens or closes a quoted run and is itself dropped, so
// `"a b"c` is the one word `a bc`. A word that holds a quoted run is kept even when empty
// (`""` gives an empty argument); an unclosed run lasts to the end. A backslash is an
// ordinary character, so Windows paths stay as written; there is no way to write a double
// quote into a word.
//
// Then, inside each word: "%f" becomes `file` and "%l" the line number in decimal (a line
// below 1 counts as 1), "%%" becomes "%", and any other "%" stays as it is. Nothing put in is
// read again, so a file name with blanks, quotes, ";", "$" or "%l" in it is always exactly
// one argument and never a command. When no word holds "%f", `file` is added as the last
// argument.
std::optional<std::vector<std::string>> EditorArguments(std::string_view command,
                                                        std::string_view file, int line);

} // namespace vantrel::core

// The interpreter's command line for one syntax check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// A command line in both of the forms a system may want: the single text that a
// command-line based system parses itself, and the argument list that an exec-style system
// takes. `arguments[0]` is the program to search for.
struct CommandLine {
    std::string text;
    std::vector<std::string> arguments;
};

// "perl " + option + " -- \"" + path + "\"" as text; as arguments: "perl", the option's words
// (split like a command line, so an empty option adds none), "--", and the path as one argument
// whatever bytes it holds. The "--" keeps a path that begins with "-" a path.
CommandLine MakeCheckCommandLine(std::string_view option, std::string_view path);

// Any command line given as text: the arguments are its words split like a command line.
CommandLine CommandLineFromText(std::string_view text);

} // namespace vantrel::core

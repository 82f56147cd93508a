// Splitting a command line into arguments, and joining arguments into the script path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// The longest argument; a longer word is cut and its rest begins the next argument.
inline constexpr std::size_t kMaxArgumentLength = 4096;

// Splits a command line the way the program's start-up reads it:
//  - a blank is any byte 1..32; all other bytes (also those >= 0x80) belong to words;
//  - before each argument, blanks and pairs of double quotes standing right there are skipped;
//  - an argument runs to the first blank outside a quoted run; a double quote opens a quoted
//    run lasting to the next double quote or the end; the quotes themselves are removed;
//  - a backslash is an ordinary character;
//  - an argument holds at most kMaxArgumentLength bytes; when a further byte would go beyond
//    that, the argument ends and the rest of the word (still inside its quoted run, if it was
//    in one) begins the next argument, so joining the arguments gives the word back;
//  - the list stops before the first argument that comes out empty.
// Element 0 is the program's own name; the arguments proper follow it.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Number of arguments after the program's name (ParamCount).
int ParamCount(const std::vector<std::string>& split);
// Argument `index` (0 = the program's name); empty beyond the count (ParamStr).
std::string ParamStr(const std::vector<std::string>& split, int index);

// Arguments 1..count appended to each other with nothing between them.
std::string JoinArguments(const std::vector<std::string>& split);

} // namespace vantrel::core

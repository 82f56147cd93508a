// Joining arguments into one command line for a system that hands a program its command line
// whole (Windows), so that the program's C runtime splits it back into the same arguments.
#pragma once

#include <string>
#include <vector>

#include "core/check_command.hpp"

namespace vantrel::core {

// `arguments` joined by single spaces. An argument that is empty or holds a space, a tab, a
// line feed, a vertical tab or a double quote is put in double quotes; inside them each
// double quote is written \", and backslashes are doubled where they come right before a
// quote (an inner one or the closing one), so that the runtime reads every backslash and
// every quote as it stood. Other arguments are written as they are: the runtime reads their
// backslashes literally. The program's name (the first argument) follows the same rule: a
// file name holds no quote, so for it the rule comes down to quotes around blanks, which is
// how the system finds the program too. Text is copied byte for byte, so UTF-8 stays UTF-8.
std::string QuotedCommandLine(const std::vector<std::string>& arguments);

// The command line of `arguments`: the arguments, and their text as QuotedCommandLine joins it.
CommandLine CommandLineOf(std::vector<std::string> arguments);

} // namespace vantrel::core

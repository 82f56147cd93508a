// The program's command-line arguments, argument 0 first, as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace vantrel::platform {

// Where the system splits the command line itself (argv), its split is taken as it is;
// where it hands over one line, that line is split by the program's own rules.
std::vector<std::string> ProgramArguments(int argc, char** argv);

} // namespace vantrel::platform

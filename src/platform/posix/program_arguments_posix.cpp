#include "platform/program_arguments.hpp"

namespace vantrel::platform {

// The system has split the command line already; its arguments are taken byte for byte. An
// empty argument ("" typed in a shell) is dropped, as an empty pair of double quotes is where
// the program splits the command line itself: it would otherwise end the path early.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
    for (int i = 0; i < argc; ++i) {
        const char* argument = argv[i] != nullptr ? argv[i] : "";
        if (i == 0 || *argument != '\0') {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

} // namespace vantrel::platform

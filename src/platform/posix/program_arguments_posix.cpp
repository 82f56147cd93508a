#include "platform/program_arguments.hpp"

namespace vantrel::platform {

// The system has split the command line already; its arguments are taken byte for byte.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(argc > 0 ? static_cast<std::size_t>(argc) : 0);
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

} // namespace vantrel::platform

/*
 * Runs a line through a second sh under popen's own, with 2>&1 outside the quoted word so that it
 * covers the whole line, not just its last command.
 */
#include "sh_output.hpp"

#include "core/shell_quote.hpp"

#include <cstdio>

namespace vantrel::core::testing {

std::string ShOutput(const std::string& line) {
    FILE* pipe = ::popen(("sh -c " + PosixShellWord(line) + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return "<no shell>";
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

} // namespace vantrel::core::testing

// The POSIX form of a check's command line, handed to a real shell: what the shell gives the
// program must be the words as they were.
#include "core/shell_quote.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

// What `sh -c '<line>'` writes, its exit status aside; `line` is quoted for the outer shell
// by the same rule.
std::string ShellOutput(const std::string& line) {
    const std::string command = "sh -c " + PosixShellWord(line);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "<no shell>";
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

TEST(PosixShellLine, RoundTripsThroughSh) {
    const std::vector<std::string> words = {
        "plain",
        "",
        "it's",
        "'",
        "''\\''",
        "$HOME ${x} $(echo no) `echo no`",
        "a b\tc",
        "line\nbreak",
        "!x ~ * ? [a] { } ; & | < > # %",
        "\\\"",
        "-n",
        "\xff\xfe\x80 bytes that are no UTF-8",
    };
    std::vector<std::string> arguments = {"printf", "%s\\n"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::string expected;
    for (const std::string& word : words)
        expected += word + "\n";
    EXPECT_EQ(ShellOutput(PosixShellLine("/", arguments)), expected);
    // The folder is where the line runs, whatever its name.
    EXPECT_EQ(ShellOutput(PosixShellLine("/tmp/../", {"pwd"})), "/\n");
}

} // namespace
} // namespace vantrel::core

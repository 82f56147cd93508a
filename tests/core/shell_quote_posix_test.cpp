// The POSIX form of a check's command line, handed to a real shell: what the shell gives the
// program must be the words as they were.
#include "core/shell_quote.hpp"

#include "sh_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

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
    EXPECT_EQ(testing::ShOutput(PosixShellLine("/", arguments)), expected);
    // The folder is where the line runs, whatever its name.
    EXPECT_EQ(testing::ShOutput(PosixShellLine("/tmp/../", {"pwd"})), "/\n");
}

} // namespace
} // namespace vantrel::core

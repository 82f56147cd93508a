// The command line as Linux hands it over: taken byte for byte, an empty argument dropped.
#include "platform/program_arguments.hpp"

#include "core/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

// Taking `given` by value gives argv writable strings to point into, which live until the call
// returns.
std::vector<std::string> Arguments(std::vector<std::string> given) {
    std::vector<char*> argv;
    for (std::string& argument : given)
        argv.push_back(argument.data());
    // The closing null is left out of the count, as main receives it.
    argv.push_back(nullptr);
    return ProgramArguments(static_cast<int>(given.size()), argv.data());
}

TEST(ProgramArguments, DropsEmptyArgumentsSoThatThePathStillJoins) {
    const struct {
        std::vector<std::string> argv;
        std::vector<std::string> arguments;
        std::string path;
    } cases[] = {
        {{"vantrel", "", "x.pl"}, {"vantrel", "x.pl"}, "x.pl"},
        {{"vantrel", "a b", "", "", "c.pl"}, {"vantrel", "a b", "c.pl"}, "a bc.pl"},
        {{"vantrel", ""}, {"vantrel"}, ""},
        {{"vantrel", "\xff\"q\\"}, {"vantrel", "\xff\"q\\"}, "\xff\"q\\"},
        {{""}, {""}, ""},
    };
    // Argument 0 is kept even when empty and left out of the joined path; the rest join without a
    // separator, so "a b" and "c.pl" give "a bc.pl".
    for (const auto& c : cases) {
        const auto arguments = Arguments(c.argv);
        EXPECT_EQ(arguments, c.arguments);
        EXPECT_EQ(core::JoinArguments(arguments), c.path);
    }
}

} // namespace
} // namespace vantrel::platform

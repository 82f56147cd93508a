// A scripted stand-in for the child runner: what the next run reports and writes, and the
// command lines it was given.
#pragma once

#include <string>
#include <vector>

#include "core/check_command.hpp"

namespace vantrel::testing {

struct FakeChild {
    bool launched = true;
    bool waitFailed = false;
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
    std::vector<core::CommandLine> commandLines; // every run's command line, in order
    // When set, a run raises an out-of-memory error with this message, as a stream that
    // cannot grow does.
    std::string outOfMemoryMessage;
};

FakeChild& Fake();

} // namespace vantrel::testing

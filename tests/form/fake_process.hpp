// A scripted stand-in for the child runner: what the next run reports and writes, and the
// command lines it was given.
#pragma once

#include <string>
#include <vector>

#include "core/check_command.hpp"
#include "platform/process.hpp"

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
    // How many waits the child runs for, each letting the window's events run (the run asks
    // whileWaiting each time); it is stopped early when whileWaiting says so.
    int waitRounds = 0;
    // When set, standard error is written one byte before each wait, and the rest at the end,
    // as a child that is still writing does.
    bool errorByteByByte = false;
    platform::ChildRunControl lastControl; // what the last run was asked
};

FakeChild& Fake();

} // namespace vantrel::testing

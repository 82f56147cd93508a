// A scripted stand-in for the child runner: what the next run reports and writes, and the
// command lines it was given.
#pragma once

#include <functional>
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
    // When set, what a check of the script (the last argument) writes to standard error, in
    // place of standardError. Runs may come from several threads at once (a folder check):
    // each takes the fake's lock but for its waits.
    std::function<std::string(const std::string& script)> standardErrorOf;
};

FakeChild& Fake();

} // namespace vantrel::testing

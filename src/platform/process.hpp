// Running one child process with its three standard streams redirected to byte streams.
#pragma once

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"

namespace vantrel::platform {

// Size of each transfer: the largest chunk fed to the child's input at a time and the
// largest amount taken from one of its pipes by one read.
inline constexpr std::size_t kTransferSize = 88192;

struct ChildRun {
    bool launched = false;   // false: no process could be started; nothing else happened
    int exitCode = -1;       // the child's exit code, -1 when none could be had
    bool waitFailed = false; // waiting on the child failed; what was collected is kept
};

// Starts `commandLine` as a hidden child, feeds it `input` from its position to its end, then
// closes its standard input; collects its standard output and error, appended at the
// positions of `output` and `error`, until the child has ended. A stream's exception passes
// to the caller; every system resource is released on every path.
ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& input,
                  core::ByteStream& output, core::ByteStream& error);

} // namespace vantrel::platform

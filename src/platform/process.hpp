// Running one child process with its three standard streams redirected to byte streams.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"

namespace vantrel::platform {

// Size of each transfer: the largest chunk fed to the child's input at a time and the
// largest amount taken from one of its pipes by one read.
inline constexpr std::size_t kTransferSize = 88192;

// How long the runner waits on the child at most before it lets the caller look after its
// window again.
inline constexpr int kWaitSliceMilliseconds = 20;

struct ChildRun {
    bool launched = false;      // false: no process could be started; nothing else happened
    int exitCode = -1;          // the child's exit code, -1 when none could be had
    bool waitFailed = false;    // waiting on the child failed; what was collected is kept
    bool stopped = false;       // the child was ended on request (whileWaiting asked for it)
    bool errorOverflow = false; // standard error grew past its limit, so the child was ended
};

// One of the child's output streams.
enum class ChildStream { Output, Error };

// What the caller asks of a run beyond collecting the streams.
struct ChildRunControl {
    // Standard error past this many bytes ends the child at once (errorOverflow); what it
    // wrote past the limit is not kept. 0: no limit.
    std::size_t errorLimit = 0;
    // What standard error's bytes take against errorLimit where they are shown; null: a byte
    // each. Bytes that do not fit end the child as above.
    std::function<std::size_t(std::string_view)> errorMeasure;
    // Standard output past this many bytes is read and dropped: the child goes on. 0: no limit.
    std::size_t outputLimit = 0;
    // Called at least every kWaitSliceMilliseconds while the child runs, so that the caller
    // can handle its window's events. When it returns true, the child and every process it
    // started are ended (stopped), and the run ends once they have.
    std::function<bool()> whileWaiting;
    // The folder the child starts in (UTF-8); empty: this program's own.
    std::string workingFolder;
    // Called with each piece of standard output and of standard error as it is kept (what the
    // limits let through), in the order of each stream, once the piece is in its stream: the
    // caller can make its text while the child runs. Null: nobody is told.
    std::function<void(ChildStream, std::string_view)> whenKept;
    // False (with whenKept set): what is kept is told only, and the output and error streams
    // are left as they are; the limits count what was told. For a caller that keeps the text
    // it makes, so that the child's output is not held twice.
    bool keepInStreams = true;

    // Whether what is kept goes to the streams: unless it is told only.
    bool WritesStreams() const { return keepInStreams || !whenKept; }
};

// Starts `commandLine` as a hidden child, feeds it `input` from its position to its end, then
// closes its standard input; collects its standard output and error, appended at the
// positions of `output` and `error`, until the child has ended. The child runs as a unit with
// every process it starts: when it ends, what it left behind of that unit is ended too, and
// so is the child itself should this program end first. A stream's exception passes to the
// caller; every system resource is released on every path.
ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& input,
                  core::ByteStream& output, core::ByteStream& error,
                  const ChildRunControl& control = {});

} // namespace vantrel::platform

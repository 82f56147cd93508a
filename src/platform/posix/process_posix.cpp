// The child-process runner on Linux.
//
// The child is started with posix_spawnp, its three standard descriptors being pipes. One
// poll() loop then waits on all of them at once, together with a watch on the child's end:
// it feeds the input whenever the input pipe has room and takes whatever the output and
// error pipes hold. Doing both in the same loop means that a child that writes a lot before
// it reads its input can never hold the runner up, nor be held up by it. After reads that
// found little, the output pipes are left to gather for a moment, so that a child writing
// line by line does not wake the runner at every line.
//
// The run ends with the child, not with the end of data in its pipes: a grandchild that
// keeps the pipes open does not keep the run going. Once the child has ended, the pipes are
// emptied of what they hold at that moment, which includes every byte the child wrote.
//
// The child runs below a guard of its own (check_guard.hpp), a process that is the child
// subreaper of everything the child starts, whatever group or session that moves to, and that
// dies with this program. The runner watches the guard: it ends once the child has ended and
// nothing it started is left, with the child's exit code. While the child runs, the caller's
// whileWaiting is called at least every kWaitSliceMilliseconds; when it asks to stop (or
// standard error outgrows its limit), the guard is asked to end the child and all it started:
// SIGTERM, and SIGKILL to what still runs kStopGraceMilliseconds later. Once the child has ended,
// by itself or so, the guard kills whatever it left running.
//
// Exit code: the child's exit status; for a child ended by a signal, 128 + the signal's
// number, as a shell reports it.
//
// Ways out other than the normal one:
//  - no child could be started: launched is false, the streams are untouched;
//  - a stream raises: the exception passes on once the pipes are closed and the child and
//    all it started have been killed and the guard reaped;
//  - waiting fails: what was collected is kept and waitFailed is set. If poll() failed, the
//    pipes are closed, the child and all it started are killed and the guard reaped, giving
//    the child's exit code; if the guard had been reaped by someone else (SIGCHLD ignored),
//    there is no exit code to be had.
#include "platform/posix/process_posix.hpp"

#include "core/stream_limit.hpp"
#include "platform/kept_output.hpp"
#include "platform/posix/check_process.hpp"
#include "platform/posix/unique_fd.hpp"
#include "platform/posix/write_no_sigpipe.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>

namespace vantrel::platform {

namespace posix {

namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// A program started with one of its standard descriptors closed gets pipe ends among 0, 1 and
// 2. Kept above them, no dup2 in the child copies a descriptor onto itself or onto one that
// is still to be copied.
UniqueFd AboveStandardDescriptors(UniqueFd fd) {
    if (!fd || fd.Get() > 2) {
        return fd;
    }
    return UniqueFd(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3));
}

// Half a megabyte: the kernel keeps a pipe of up to 128 pages' room in a table it takes from
// its small-object caches; a larger pipe's table is a block of pages of its own, whose freeing
// at the pipe's close, after a large output whose pages the reads have just given back, made
// the kernel hand all those pages back to its shared pool at once (a fifth of a millisecond
// at the end of every check of a few megabytes).
constexpr int kPipeRoom = 1 << 19;

std::optional<Pipe> MakePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Pipe pipe{AboveStandardDescriptors(UniqueFd(fds[0])),
              AboveStandardDescriptors(UniqueFd(fds[1]))};
    if (!pipe.read || !pipe.write) {
        return std::nullopt;
    }
    // Room lets the child get further ahead between two reads, and go on writing while the
    // caller looks after its window: half a megabyte is some tens of milliseconds of a script
    // that warns as fast as it can, more than a wait slice. The memory is taken only as it
    // fills.
    // Where the system refuses, a whole transfer, else the default size serves.
    if (::fcntl(pipe.write.Get(), F_SETPIPE_SZ, kPipeRoom) < 0)
        ::fcntl(pipe.write.Get(), F_SETPIPE_SZ, static_cast<int>(kTransferSize));
    return pipe;
}

bool SetNonBlocking(const UniqueFd& fd) {
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    return flags >= 0 && ::fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK) == 0;
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

using Clock = std::chrono::steady_clock;

// How long a stopped child may take over its own end before it is killed.
constexpr int kStopGraceMilliseconds = 500;
constexpr auto kWaitSlice = std::chrono::milliseconds(kWaitSliceMilliseconds);
// How long the output pipes are left to gather between two reads, after a read that found
// less than this (see Transfer::Run), and how often the pipes are looked at meanwhile.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
constexpr auto kGatherLook = std::chrono::microseconds(250);
constexpr std::size_t kGatherBelowBytes = std::size_t{16} << 10;

// The time left until `when`, as poll() takes it: never negative.
timespec TimeUntil(Clock::time_point when) {
    const auto left =
        std::max(std::chrono::nanoseconds(when - Clock::now()), std::chrono::nanoseconds(0));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((left - seconds).count())};
}

// How many bytes a pipe holds; 0 when that cannot be told.
std::size_t BytesHeld(const UniqueFd& fd) {
    int held = 0;
    if (!fd || ::ioctl(fd.Get(), FIONREAD, &held) != 0)
        return 0;
    return static_cast<std::size_t>(std::max(held, 0));
}

ssize_t ReadRetrying(int fd, char* buffer, std::size_t count) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Moves bytes between the three streams and this side's ends of the child's pipes, all of
// them non-blocking, through the one transfer buffer of the run.
class Transfer {
public:
    enum class Outcome { Ended, Lost, WaitFailed };

    Transfer(char* buffer, UniqueFd input, UniqueFd output, UniqueFd error,
             core::ByteStream& inputStream, core::ByteStream& outputStream,
             core::ByteStream& errorStream, const ChildRunControl& control)
        : buffer_(buffer), input_(std::move(input)), inputStream_(inputStream),
          // Standard output keeps its first part; once standard error has outgrown its limit
          // the run ends in an error and nothing more of it is kept.
          output_(std::move(output), outputStream, core::StreamLimit{control.outputLimit, true},
                  ChildStream::Output),
          error_(std::move(error), errorStream,
                 core::StreamLimit{control.errorLimit, false, control.errorMeasure},
                 ChildStream::Error),
          control_(control) {}

    // Feeds and drains until the watch reports the child's end or waiting fails. Ends the
    // child's group when the caller asks for it or standard error outgrows its limit.
    Outcome Run(ChildExitWatch& watch, const CheckProcess& child);

    bool Stopped() const { return stopRequested_; }
    bool ErrorOverflowed() const { return error_.kept.limit.overflowed; }

    // Takes what the output and error pipes hold now, and no more: a grandchild could go on
    // writing to them for ever.
    void DrainAvailable() {
        DrainAvailable(output_);
        DrainAvailable(error_);
    }

    void CloseAll() {
        input_.Reset();
        output_.fd.Reset();
        error_.fd.Reset();
    }

private:
    struct Source {
        Source(UniqueFd pipe, core::ByteStream& into, core::StreamLimit byteLimit,
               ChildStream stream)
            : fd(std::move(pipe)), kept(into, byteLimit, stream) {}
        UniqueFd fd;
        KeptOutput kept;
    };

    bool Feed();
    // Reads what one transfer takes; returns how many bytes came.
    std::size_t ReadOnce(Source& source);
    void DrainAvailable(Source& source);
    // Asks the guard, once, to end the child and all it started.
    void EndCheck(const CheckProcess& child);

    char* buffer_;
    UniqueFd input_;
    core::ByteStream& inputStream_;
    Source output_;
    Source error_;
    const ChildRunControl& control_;
    bool stopRequested_ = false;
    bool checkEnding_ = false;
};

void Transfer::EndCheck(const CheckProcess& child) {
    if (!checkEnding_) {
        checkEnding_ = true;
        child.Stop();
    }
}

Transfer::Outcome Transfer::Run(ChildExitWatch& watch, const CheckProcess& child) {
    if (watch.Fd() < 0) {
        return Outcome::WaitFailed;
    }
    // The pipe is empty now: an input that it holds goes in whole, and its end is closed,
    // before the first wait.
    while (Feed()) {
    }

    enum { kWatch, kOutput, kError, kInput, kCount };
    constexpr short kReadable = POLLIN | POLLHUP | POLLERR;
    pollfd fds[kCount];
    // The caller's first look comes at once: a window that has yet to paint does so while
    // the child starts, not after a whole slice.
    Clock::time_point nextLook = Clock::now();
    // After a pass whose reads found little, the output pipes are left alone for a moment
    // while the child's end and the input are still watched: the output gathers in the pipes
    // (a megabyte of room each) and comes in a few large reads instead of one a line, and the
    // child is spared the wake-up of this thread that each of its writes would otherwise
    // cost, which slowed a child writing line by line by a tenth. The pipes are looked at
    // every kGatherLook meanwhile, and the moment one holds a large read the gathering ends:
    // a child that has begun a large write (whose first read found only its first page) is
    // read at once, instead of waiting in a full pipe for the rest of the moment.
    bool gathering = false;
    Clock::time_point gatherEnd;
    for (;;) {
        if (Clock::now() >= nextLook) {
            if (control_.whileWaiting && !stopRequested_ && control_.whileWaiting()) {
                stopRequested_ = true;
            }
            nextLook = Clock::now() + kWaitSlice;
        }
        if (stopRequested_ || error_.kept.limit.overflowed) {
            EndCheck(child);
        }
        if (gathering && (Clock::now() >= gatherEnd || BytesHeld(output_.fd) >= kGatherBelowBytes ||
                          BytesHeld(error_.fd) >= kGatherBelowBytes)) {
            gathering = false;
        }
        std::optional<Clock::time_point> wakeAt;
        if (control_.whileWaiting) {
            wakeAt = nextLook;
        }
        if (gathering) {
            wakeAt = std::min(wakeAt.value_or(Clock::time_point::max()),
                              std::min(gatherEnd, Clock::now() + kGatherLook));
        }
        const timespec timeout = wakeAt ? TimeUntil(*wakeAt) : timespec{};
        // A closed pipe, or one left to gather, is -1 here, which poll() passes over.
        fds[kWatch] = {watch.Fd(), POLLIN, 0};
        fds[kOutput] = {gathering ? -1 : output_.fd.Get(), POLLIN, 0};
        fds[kError] = {gathering ? -1 : error_.fd.Get(), POLLIN, 0};
        fds[kInput] = {input_.Get(), POLLOUT, 0};
        if (::ppoll(fds, kCount, wakeAt ? &timeout : nullptr, nullptr) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Outcome::WaitFailed;
        }
        std::size_t mostRead = 0;
        bool anyRead = false;
        for (const auto& [index, source] : {std::pair{kOutput, &output_}, {kError, &error_}}) {
            if ((fds[index].revents & kReadable) != 0) {
                mostRead = std::max(mostRead, ReadOnce(*source));
                anyRead = true;
            }
        }
        if (anyRead && mostRead < kGatherBelowBytes) {
            gathering = true;
            gatherEnd = Clock::now() + kGatherTime;
        }
        if ((fds[kInput].revents & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            Feed();
        }
        if ((fds[kWatch].revents & kReadable) != 0) {
            switch (watch.Check()) {
            case ChildExitWatch::State::Ended:
                return Outcome::Ended;
            case ChildExitWatch::State::Lost:
                return Outcome::Lost;
            case ChildExitWatch::State::Running:
                break;
            }
        }
    }
}

// Writes the next chunk of the input, as much of it as the pipe takes. Returns whether the
// pipe took all of it and more may follow.
bool Transfer::Feed() {
    if (!input_) {
        return false;
    }
    const std::size_t got = inputStream_.Read(buffer_, kTransferSize);
    if (got == 0) {
        input_.Reset(); // the child reads the end of its input
        return false;
    }
    const ssize_t written = WriteWithoutSigpipe(input_.Get(), buffer_, got);
    const int writeError = errno;
    const std::size_t taken = written > 0 ? static_cast<std::size_t>(written) : 0;
    // What the pipe did not take is read from the stream again once the pipe has room: the
    // buffer serves the output pipes in between.
    inputStream_.SetPosition(inputStream_.Position() - (got - taken));
    if (written < 0 && writeError != EAGAIN) {
        input_.Reset(); // the child has closed its input or ended: nobody reads the rest
    } else if (got < kTransferSize && taken == got) {
        input_.Reset(); // that was the last chunk
    }
    return input_ && taken == got;
}

std::size_t Transfer::ReadOnce(Source& source) {
    const ssize_t got = ReadRetrying(source.fd.Get(), buffer_, kTransferSize);
    if (got > 0) {
        source.kept.Keep(control_, std::string_view(buffer_, static_cast<std::size_t>(got)));
        return static_cast<std::size_t>(got);
    }
    if (got == 0 || errno != EAGAIN) {
        source.fd.Reset(); // every writer has gone, or the pipe broke: nothing more comes
    }
    return 0;
}

void Transfer::DrainAvailable(Source& source) {
    for (std::size_t left = BytesHeld(source.fd); left > 0;) {
        const ssize_t got = ReadRetrying(source.fd.Get(), buffer_, std::min(left, kTransferSize));
        if (got <= 0) {
            return;
        }
        source.kept.Keep(control_, std::string_view(buffer_, static_cast<std::size_t>(got)));
        left -= static_cast<std::size_t>(got);
    }
}

} // namespace

ChildRun RunChildWatchingBy(ExitWatchKind watchKind, const core::CommandLine& commandLine,
                            core::ByteStream& input, core::ByteStream& output,
                            core::ByteStream& error, const ChildRunControl& control) {
    ChildRun run;
    // Declared before the pipes so that it is destroyed after them: if an exception leaves
    // while the child still runs, its destructor kills it and all it started, and reaps the
    // guard.
    CheckProcess child;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kTransferSize);

    std::optional<Pipe> inputPipe = MakePipe();
    std::optional<Pipe> outputPipe = MakePipe();
    std::optional<Pipe> errorPipe = MakePipe();
    if (!inputPipe || !outputPipe || !errorPipe || !SetNonBlocking(inputPipe->write) ||
        !SetNonBlocking(outputPipe->read) || !SetNonBlocking(errorPipe->read)) {
        return run;
    }
    child =
        CheckProcess::Start(commandLine.arguments, inputPipe->read.Get(), outputPipe->write.Get(),
                            errorPipe->write.Get(), kStopGraceMilliseconds, control.workingFolder);
    // The child's ends are its own from here. Without our copies, its end shows: a write to
    // its input then fails instead of blocking.
    inputPipe->read.Reset();
    outputPipe->write.Reset();
    errorPipe->write.Reset();
    if (!child) {
        return run;
    }
    run.launched = true;

    Transfer transfer(buffer.get(), std::move(inputPipe->write), std::move(outputPipe->read),
                      std::move(errorPipe->read), input, output, error, control);
    ChildExitWatch watch(child.Pid(), watchKind);
    const Transfer::Outcome outcome = transfer.Run(watch, child);
    transfer.DrainAvailable();
    run.stopped = transfer.Stopped();
    run.errorOverflow = transfer.ErrorOverflowed();
    switch (outcome) {
    case Transfer::Outcome::Ended:
        // What the child started went with it: the guard ends once nothing is left.
        if (const std::optional<int> status = child.Wait()) {
            run.exitCode = ExitCodeOf(*status);
        } else {
            run.waitFailed = true;
        }
        break;
    case Transfer::Outcome::Lost:
        child.Release();
        run.waitFailed = true;
        break;
    case Transfer::Outcome::WaitFailed:
        run.waitFailed = true;
        transfer.CloseAll();
        child.EndNow();
        if (const std::optional<int> status = child.Wait()) {
            run.exitCode = ExitCodeOf(*status);
        }
        break;
    }
    return run;
}

} // namespace posix

ChildRun RunChild(const core::CommandLine& commandLine, core::ByteStream& input,
                  core::ByteStream& output, core::ByteStream& error,
                  const ChildRunControl& control) {
    return posix::RunChildWatchingBy(posix::ExitWatchKind::Pidfd, commandLine, input, output, error,
                                     control);
}

} // namespace vantrel::platform

// The runner against real child processes: the helper program does what each case asks.
#include "platform/posix/process_posix.hpp"

#include "byte_pattern.hpp"
#include "core/exceptions.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::platform::posix {
namespace {

using core::ByteStream;
using core::CommandLine;
using test::PatternBytes;
using test::PatternStream;

// Starts a helper program as a real child, hands it a list of actions and compares the collected
// output, error text, exit code and stream positions with what those actions must produce. The
// parameterised tests run once for each way of noticing the child's end, through a process
// descriptor or through SIGCHLD. Around each test the base fixture records the process's
// descriptors and signal state and compares them afterwards, so a test that checks only output
// also fails on a leak. Long contents come from byte patterns, which show lost or reordered bytes.
constexpr std::size_t kMiB = 1 << 20;

// Takes the bytes from the start whatever the position is, so it also works on a stream the runner
// has just written to.
std::string Contents(const ByteStream& stream) {
    return std::string(stream.Data(), stream.Size());
}

// Writing leaves the position at the end, so it is set afterwards. A position inside the bytes
// makes the runner read or write from there.
ByteStream StreamHolding(const std::string& bytes, std::size_t position) {
    ByteStream stream;
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(position);
    return stream;
}

// The helper's path goes in front as the program to start, and the actions become its arguments.
CommandLine Helper(std::vector<std::string> actions) {
    actions.insert(actions.begin(), VANTREL_CHILD_HELPER);
    return CommandLine{"", actions};
}

// Where two long byte strings first differ, so that a failure does not print megabytes.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return "none";
    }
    std::size_t i = 0;
    // Stops at the end of the shorter string, so "ab" against "abc" gives "at byte 2 of 2
    // (expected 3)".
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
        ++i;
    }
    return "at byte " + std::to_string(i) + " of " + std::to_string(actual.size()) + " (expected " +
           std::to_string(expected.size()) + ")";
}

// The count includes the entries "." and ".." and the descriptor opendir itself uses. They are the
// same in each count, so only the difference between two counts means anything.
std::size_t CountOpenDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    while (::readdir(dir) != nullptr) {
        ++count;
    }
    ::closedir(dir);
    return count;
}

// sigismember gives 1 for a member, 0 for none and -1 on an error; only 1 counts as blocked or
// pending.
bool SigpipeIn(const sigset_t& set) {
    return sigismember(&set, SIGPIPE) == 1;
}

// Every run must leave the test process as it found it: no descriptor left open, no child
// left unreaped, SIGCHLD's action, the signal mask and the pending signals as they were.
class ProcessStateTest : public ::testing::Test {
protected:
    // With a null new action or mask, these calls only read the current one and change nothing.
    void SetUp() override {
        descriptors_ = CountOpenDescriptors();
        sigaction(SIGCHLD, nullptr, &sigchld_);
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
    }

    void TearDown() override {
        EXPECT_EQ(CountOpenDescriptors(), descriptors_) << "descriptors left open";
        // Cleared so that ECHILD below can only come from this waitpid.
        errno = 0;
        // With WNOHANG the result is 0 while a child still runs and its process id if it has ended
        // unreaped. Only -1 with ECHILD means that no child is left at all.
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child left unreaped";
        EXPECT_EQ(errno, ECHILD);
        struct sigaction sigchld;
        sigaction(SIGCHLD, nullptr, &sigchld);
        EXPECT_EQ(sigchld.sa_handler, sigchld_.sa_handler) << "SIGCHLD's action changed";
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        // Of the mask, only SIGPIPE is compared, the signal that writing to a closed pipe raises.
        EXPECT_EQ(SigpipeIn(mask), SigpipeIn(mask_)) << "the signal mask changed";
        sigset_t pending;
        // A blocked SIGPIPE that was never taken would stay pending and strike as soon as it is
        // unblocked, by default ending the process.
        sigpending(&pending);
        EXPECT_FALSE(SigpipeIn(pending)) << "a SIGPIPE left pending";
    }

private:
    std::size_t descriptors_ = 0;
    struct sigaction sigchld_ {};
    sigset_t mask_{};
};

// Inherits the state checks, so each watch kind must also clean up after itself, including
// whatever handler it installs.
class RunChildTest : public ProcessStateTest, public ::testing::WithParamInterface<ExitWatchKind> {
protected:
    struct Outcome {
        ChildRun run;
        std::string output;
        std::string error;
        std::size_t inputPosition = 0;
    };

    // For tests that need streams at chosen positions, or the streams themselves after an
    // exception; the others go through Run.
    ChildRun RunWith(const CommandLine& command, ByteStream& input, ByteStream& output,
                     ByteStream& error) {
        return RunChildWatchingBy(GetParam(), command, input, output, error);
    }

    Outcome Run(std::vector<std::string> actions, const std::string& input = "",
                std::size_t inputPosition = 0) {
        ByteStream in = StreamHolding(input, inputPosition);
        ByteStream out;
        ByteStream err;
        Outcome outcome;
        outcome.run = RunWith(Helper(std::move(actions)), in, out, err);
        outcome.output = Contents(out);
        outcome.error = Contents(err);
        // The runner moves the input's position as it feeds, so this tells how far it got.
        outcome.inputPosition = in.Position();
        return outcome;
    }
};

// The empty prefix and the names given here tell the two runs of a test apart in its report.
INSTANTIATE_TEST_SUITE_P(, RunChildTest,
                         ::testing::Values(ExitWatchKind::Pidfd, ExitWatchKind::ChildSignal),
                         [](const auto& info) {
                             return info.param == ExitWatchKind::Pidfd ? "Pidfd" : "ChildSignal";
                         });

TEST_P(RunChildTest, FeedsTheInputFromItsPositionToItsEndThenClosesIt) {
    struct Case {
        std::size_t size;
        std::size_t position;
    };
    // Empty: the child reads the end at once. One transfer exactly: the end is found by a
    // read of nothing. More than a pipe holds, echoed back: feeding and draining must go on
    // together or neither side moves.
    for (const Case c : {Case{0, 0}, Case{kTransferSize, 0}, Case{10000, 1000},
                         Case{3 * kTransferSize + 5, 0}, Case{4 * kMiB, 0}}) {
        SCOPED_TRACE("input of " + std::to_string(c.size) + " from " + std::to_string(c.position));
        const std::string input = PatternBytes(PatternStream::Output, c.size);
        // For 10000 bytes from position 1000, the child must echo the last 9000 and the input must
        // end at position 10000.
        const Outcome outcome = Run({"echo"}, input, c.position);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(FirstDifference(outcome.output, input.substr(c.position)), "none");
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.inputPosition, c.size);
    }
}

TEST_P(RunChildTest, StopsFeedingAChildThatDoesNotReadItsInput) {
    // Far more input than a pipe holds; the child closes its input or ends while the runner
    // waits for room. Neither may stop the runner, nor a SIGPIPE reach it.
    const std::string input(4 * kMiB, 'i');
    // The first child ends without reading, the second closes its input and lives on. The pause
    // gives the runner time to fill the pipe and wait for room before either goes on.
    for (const std::vector<std::string>& actions :
         {std::vector<std::string>{"sleep=50", "say=done"},
          std::vector<std::string>{"close-in", "sleep=50", "say=done", "exit=4"}}) {
        SCOPED_TRACE(actions.front());
        const Outcome outcome = Run(actions, input);
        EXPECT_TRUE(outcome.run.launched);
        // The list of two actions has no exit action and so ends with 0; the longer one asks for
        // 4.
        EXPECT_EQ(outcome.run.exitCode, actions.size() == 2 ? 0 : 4);
        EXPECT_EQ(outcome.output, "done");
        // Feeding gave up before the end, which shows that the child did not simply take
        // everything.
        EXPECT_LT(outcome.inputPosition, input.size());
    }
}

TEST_P(RunChildTest, CollectsBothStreamsWholeAndInOrder) {
    const std::string output = PatternBytes(PatternStream::Output, kMiB);
    const std::string error = PatternBytes(PatternStream::Error, kMiB);
    // Whole: the child blocks on a full pipe while the other is empty. Then chunks around
    // the pipe's size and an odd size that never lines up with a transfer.
    for (const std::size_t chunk : {kMiB, std::size_t{65536}, std::size_t{997}}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        // For the last size this makes the action "both=1048576/997".
        const Outcome outcome = Run({"both=" + std::to_string(kMiB) + "/" + std::to_string(chunk)});
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_EQ(FirstDifference(outcome.output, output), "none");
        EXPECT_EQ(FirstDifference(outcome.error, error), "none");
    }
}

TEST_P(RunChildTest, CollectsWhatTheChildWritesJustBeforeItEndsAndItsExitCode) {
    struct Case {
        std::vector<std::string> actions;
        int exitCode;
        std::string output;
        std::string error;
    };
    // A child ended by a signal reports 128 plus the signal's number: 137 for signal 9 and 143 for
    // signal 15. 255 is the largest code an exit can carry. The 300000 bytes exceed a pipe's usual
    // size, so the runner must still drain the rest at the end.
    const Case cases[] = {
        {{}, 0, "", ""},
        {{"say=last words", "shout=and a warning", "exit=3"}, 3, "last words", "and a warning"},
        {{"out=300000", "exit=255"}, 255, PatternBytes(PatternStream::Output, 300000), ""},
        {{"shout=killed", "signal=9"}, 128 + 9, "", "killed"},
        {{"say=terminated", "signal=15"}, 128 + 15, "terminated", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("exit code " + std::to_string(c.exitCode));
        const Outcome outcome = Run(c.actions);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(outcome.run.exitCode, c.exitCode);
        EXPECT_EQ(FirstDifference(outcome.output, c.output), "none");
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST_P(RunChildTest, WritesAtTheOutputStreamsPositions) {
    ByteStream input;
    // From position 4, "xyz" replaces "456" and leaves "789" behind it, with the position at 7.
    // The error stream starts at its end, so "!" makes it longer.
    ByteStream output = StreamHolding("0123456789", 4);
    ByteStream error = StreamHolding("abc", 3);
    const ChildRun run = RunWith(Helper({"say=xyz", "shout=!"}), input, output, error);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Contents(output), "0123xyz789");
    EXPECT_EQ(output.Position(), 7u);
    EXPECT_EQ(Contents(error), "abc!");
    EXPECT_EQ(error.Position(), 4u);
}

TEST_P(RunChildTest, ReportsAProgramThatCannotBeStartedAndTouchesNoStream) {
    // An empty name and an empty list count as failed starts too and must come back as a result,
    // not as an exception.
    const std::vector<std::string> commands[] = {
        {"vantrel-test-no-such-program", "-wc", "x.pl"},
        {"/nonexistent-folder/perl"},
        {"/"}, // a folder, not a program
        {""},
        {},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.empty() ? "no arguments" : "'" + arguments[0] + "'");
        ByteStream input = StreamHolding("input", 1);
        ByteStream output = StreamHolding("output", 2);
        ByteStream error = StreamHolding("error", 3);
        const ChildRun run = RunWith(CommandLine{"", arguments}, input, output, error);
        // A start that fails in the new process must not pass for a program that ran and ended
        // with an error code. The caller tells the two apart by this flag.
        EXPECT_FALSE(run.launched);
        EXPECT_FALSE(run.waitFailed);
        EXPECT_EQ(run.exitCode, -1);
        // Each stream starts at a different position away from 0, so a reset or a rewind would
        // show.
        EXPECT_EQ(input.Position(), 1u);
        EXPECT_EQ(Contents(output), "output");
        EXPECT_EQ(output.Position(), 2u);
        EXPECT_EQ(Contents(error), "error");
        EXPECT_EQ(error.Position(), 3u);
    }
}

TEST_P(RunChildTest, EndsWithTheChildThoughAGrandchildKeepsItsPipesOpen) {
    for (const std::string grandchild : {"sleep", "write"}) {
        SCOPED_TRACE("a grandchild that goes on to " + grandchild);
        const auto start = std::chrono::steady_clock::now();
        const Outcome outcome = Run({"grandchild=" + grandchild, "say=child done", "exit=6"});
        // Taken before the checks, so that it measures the run alone.
        const auto elapsed = std::chrono::steady_clock::now() - start;

        const std::size_t at = outcome.error.find("grandchild ");
        ASSERT_NE(at, std::string::npos);
        // "grandchild " is 11 characters long, so the number starts there: "grandchild 4321" gives
        // 4321. The grandchild is not this process's child, so its id can only be learned from
        // this text.
        const pid_t grandchildPid = std::atoi(outcome.error.c_str() + at + 11);
        // kill with 0 would signal this process's whole group, and with a negative number another
        // group or more.
        ASSERT_GT(grandchildPid, 0);
        ::kill(grandchildPid, SIGKILL);

        // A runner that waited for the end of both pipes would hang for as long as the grandchild
        // holds them. The bound is wide so that a slow machine does not fail it.
        EXPECT_LT(elapsed, std::chrono::seconds(20));
        EXPECT_EQ(outcome.run.exitCode, 6);
        // Searched for rather than compared whole, as a grandchild that goes on writing can add
        // text around it.
        EXPECT_NE(outcome.output.find("child done"), std::string::npos);
    }
}

TEST_P(RunChildTest, GivesTheChildNoDescriptorButItsStandardOnes) {
    // An inherited pipe end would do harm: a child holding the writing end of its own input would
    // never read the end of it.
    EXPECT_EQ(Run({"fds"}).output, "0 1 2 ");
}

TEST_P(RunChildTest, HandsOverEveryArgumentAsItStands) {
    // Blanks, quotes, wildcards and variables would be split, stripped or expanded if a shell came
    // between.
    const std::vector<std::string> arguments = {"C:\\scripts\\a \"quoted\" name 日本語.pl",
                                                "",
                                                " ",
                                                "two\nlines",
                                                "*",
                                                "$HOME",
                                                "'",
                                                "\\\"",
                                                "-wc"};
    std::vector<std::string> actions = {"args"};
    actions.insert(actions.end(), arguments.begin(), arguments.end());
    std::string expected;
    for (const std::string& argument : arguments) {
        // A NUL cannot occur inside an argument, so ending each with one keeps empty arguments and
        // line breaks apart: "" and " " give a NUL, a blank and a NUL.
        expected.append(argument).push_back('\0');
    }
    EXPECT_EQ(Run(actions).output, expected);
}

TEST_P(RunChildTest, PassesAStreamsExceptionOnAndLeavesNothingBehind) {
    // The child writes more than a pipe holds and so still runs when the stream raises: it
    // can end only once the runner has closed its pipes.
    for (const bool onOutput : {true, false}) {
        SCOPED_TRACE(onOutput ? "output" : "error");
        ByteStream input;
        ByteStream output;
        ByteStream error;
        // No stream can grow past the largest position.
        (onOutput ? output : error).SetPosition(std::numeric_limits<std::size_t>::max());
        // Only the stream that cannot grow receives data, so the exception comes from the case
        // under test.
        const CommandLine command =
            Helper({onOutput ? "out=" + std::to_string(kMiB) : "err=" + std::to_string(kMiB)});
        // The fixture's teardown then checks that the exception left no pipe open and no child
        // unreaped.
        EXPECT_THROW(RunWith(command, input, output, error), EOutOfMemory);
    }
}

TEST_P(RunChildTest, WorksWhenThisProgramsStandardDescriptorsAreClosed) {
    // Pipe ends made now take the numbers 0, 1 and 2.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd) {
        // The 3 puts each copy above the standard numbers, so it does not fill a gap just made.
        // Close-on-exec keeps the copies out of the child.
        saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
    }
    const Outcome outcome = Run({"echo", "shout=to standard error"}, "to standard output");
    // The descriptors come back before any expectation, since a failure report needs standard
    // output. dup2 does not carry close-on-exec over, so they can be inherited again.
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    EXPECT_EQ(outcome.run.exitCode, 0);
    EXPECT_EQ(outcome.output, "to standard output");
    EXPECT_EQ(outcome.error, "to standard error");
}

// Where SIGCHLD is ignored, the system reaps children itself. Only the process descriptor
// watch leaves that in place (the other installs a handler), so the child ends unwaitable.
TEST_F(ProcessStateTest, ReportsAFailedWaitWhenTheChildWasReapedElsewhere) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous;
    // Ignoring has to be in place before the child starts, or its end could still be waited for.
    sigaction(SIGCHLD, &ignore, &previous);
    ByteStream input;
    ByteStream output;
    ByteStream error;
    const ChildRun run = RunChild(Helper({"say=kept", "exit=2"}), input, output, error);
    // Put back before the expectations and before the teardown, which compares SIGCHLD's action
    // with the one recorded at the start.
    sigaction(SIGCHLD, &previous, nullptr);

    EXPECT_TRUE(run.launched);
    // The child did end with 2, but nobody can learn that any more, so the code stays -1. What it
    // wrote is kept all the same.
    EXPECT_TRUE(run.waitFailed);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(Contents(output), "kept");
}

} // namespace
} // namespace vantrel::platform::posix

// The runner against real child processes: the helper program does what each case asks.
#include "platform/posix/process_posix.hpp"

#include "../common/byte_pattern.hpp"
#include "../common/runner_streams.hpp"
#include "../common/running_count.hpp"
#include "../common/wait_until.hpp"
#include "core/check_pool.hpp"
#include "core/exceptions.hpp"
#include "platform/stream_memory.hpp"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vantrel::platform::posix {
namespace {

using core::ByteStream;
using core::CommandLine;
// The streams' and the patterns' helpers.
using namespace testing;

CommandLine Helper(std::vector<std::string> actions) {
    actions.insert(actions.begin(), VANTREL_CHILD_HELPER);
    return CommandLine{"", actions};
}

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

// Whether no process has the id `pid`: it has ended and been reaped.
bool Gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Whether process `pid` is gone, or a zombie waiting for someone else.
bool EndedOrZombie(pid_t pid) {
    if (Gone(pid)) {
        return true;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return stat >> pidField >> name >> state && state == "Z";
}

// The processes of `pids` that still run after waiting for them all to end: something other
// than this program ends them. The deadline only keeps a failing test from hanging.
std::vector<pid_t> StillRunningAfterAWait(const std::vector<pid_t>& pids) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<pid_t> running = pids;
    while (!running.empty() && std::chrono::steady_clock::now() < deadline) {
        std::erase_if(running, EndedOrZombie);
        if (!running.empty()) {
            ::usleep(10000);
        }
    }
    return running;
}

bool EndsSoon(pid_t pid) {
    return StillRunningAfterAWait({pid}).empty();
}

// The ids the helper's processes told on standard error in lines "WHAT ID".
std::vector<pid_t> ToldIds(const std::string& error, const std::string& what) {
    std::vector<pid_t> ids;
    std::istringstream lines(error);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(what + " ")) {
            ids.push_back(std::atoi(line.c_str() + what.size() + 1));
        }
    }
    return ids;
}

// The pid the helper's grandchild action tells on standard error; 0 when it told none.
pid_t GrandchildOf(const std::string& error) {
    const std::vector<pid_t> ids = ToldIds(error, "grandchild");
    return ids.empty() ? 0 : ids.front();
}

// Daemons of every kind the helper starts: out of the group, in a session or a group of their
// own, and the same once more after a second fork, so that their parent is gone.
const std::vector<std::string> kDaemons = {"daemon=setsid", "daemon=setpgrp", "daemon=setsid+fork",
                                           "daemon=setpgrp+fork"};

// The ids that a check of the helper's "tell-pid", "grandchild" and kDaemons actions told on
// standard error: the child's, its grandchild's and its daemons'.
std::vector<pid_t> ToldCheckIds(const std::string& told) {
    std::vector<pid_t> ids = ToldIds(told, "daemon");
    EXPECT_EQ(ids.size(), kDaemons.size()) << told;
    for (const char* what : {"child", "grandchild"}) {
        const std::vector<pid_t> more = ToldIds(told, what);
        EXPECT_EQ(more.size(), 1u) << told;
        ids.insert(ids.end(), more.begin(), more.end());
    }
    return ids;
}

bool SigpipeIn(const sigset_t& set) {
    return sigismember(&set, SIGPIPE) == 1;
}

// Every run must leave the test process as it found it: no descriptor left open, no child
// left unreaped, SIGCHLD's action, the signal mask and the pending signals as they were.
class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        descriptors_ = CountOpenDescriptors();
        sigaction(SIGCHLD, nullptr, &sigchld_);
        pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
    }

    void TearDown() override {
        EXPECT_EQ(CountOpenDescriptors(), descriptors_) << "descriptors left open";
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child left unreaped";
        EXPECT_EQ(errno, ECHILD);
        struct sigaction sigchld;
        sigaction(SIGCHLD, nullptr, &sigchld);
        EXPECT_EQ(sigchld.sa_handler, sigchld_.sa_handler) << "SIGCHLD's action changed";
        sigset_t mask;
        pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        EXPECT_EQ(SigpipeIn(mask), SigpipeIn(mask_)) << "the signal mask changed";
        sigset_t pending;
        sigpending(&pending);
        EXPECT_FALSE(SigpipeIn(pending)) << "a SIGPIPE left pending";
    }

private:
    std::size_t descriptors_ = 0;
    struct sigaction sigchld_ {};
    sigset_t mask_{};
};

class RunChildTest : public ProcessStateTest, public ::testing::WithParamInterface<ExitWatchKind> {
protected:
    struct Outcome {
        ChildRun run;
        std::string output;
        std::string error;
        std::size_t inputPosition = 0;
    };

    ChildRun RunWith(const CommandLine& command, ByteStream& input, ByteStream& output,
                     ByteStream& error, const ChildRunControl& control = {}) {
        return RunChildWatchingBy(GetParam(), command, input, output, error, control);
    }

    static bool EndsTheChildOnAnException() { return true; }
    static bool EndsWhatAStoppedChildStarted() { return true; }

    // The grandchild the helper told of in `error` is ended with the child, and reaped, by
    // the time the run returns.
    static void ExpectWhatItStartedEnded(const std::string& error) {
        const pid_t grandchildPid = GrandchildOf(error);
        ASSERT_GT(grandchildPid, 0) << error;
        EXPECT_TRUE(Gone(grandchildPid));
    }

    Outcome Run(std::vector<std::string> actions, const std::string& input = "",
                std::size_t inputPosition = 0, const ChildRunControl& control = {}) {
        ByteStream in = StreamHolding(input, inputPosition);
        ByteStream out;
        ByteStream err;
        Outcome outcome;
        outcome.run = RunWith(Helper(std::move(actions)), in, out, err, control);
        outcome.output = Contents(out);
        outcome.error = Contents(err);
        outcome.inputPosition = in.Position();
        return outcome;
    }
};

INSTANTIATE_TEST_SUITE_P(, RunChildTest,
                         ::testing::Values(ExitWatchKind::Pidfd, ExitWatchKind::ChildSignal),
                         [](const auto& info) {
                             return info.param == ExitWatchKind::Pidfd ? "Pidfd" : "ChildSignal";
                         });

#include "../common/runner_contract.hpp"

// More than a pipe holds, echoed back: feeding and draining must go on together or neither
// side moves.
std::vector<FeedCase> ExtraFeedSizes() {
    return {FeedCase{3 * kTransferSize + 5, 0}, FeedCase{4 * kMiB, 0}};
}

// A child ended by a signal is given 128 and the signal's number.
std::vector<EndingCase> ExtraEndings() {
    return {
        {{"shout=killed", "signal=9"}, 128 + 9, "", "killed"},
        {{"say=terminated", "signal=15"}, 128 + 15, "terminated", ""},
    };
}

std::vector<CommandLine> UnstartableCommands() {
    return {
        CommandLine{"", {"vantrel-test-no-such-program", "-wc", "x.pl"}},
        CommandLine{"", {"/nonexistent-folder/perl"}},
        CommandLine{"", {"/"}}, // a folder, not a program
        CommandLine{"", {""}},
        CommandLine{"", {}},
    };
}

// A stopped child that ends on the request is ended by SIGTERM.
int StoppedExitCode() {
    return 128 + SIGTERM;
}

constexpr const char* kOwnHandlesAction = "fds";

#include "../common/pool_contract.hpp"

// The daemons that the children of a pool send out of their groups, sessions included, end
// with their checks: those of checks that end by themselves while others run, and those of
// the checks a stop ends. Nothing of any check is left.
TEST_P(RunChildTest, APoolsChecksTakeTheirDaemonsWithThem) {
    RunningCount running;
    std::atomic<int> ready{0};
    constexpr unsigned kWorkers = 3;
    HelperPool pool(kWorkers,
                    HelperRunner([&](auto&&... run) { return RunWith(run...); }, running, &ready),
                    {});
    std::vector<std::string> ending = {"tell-pid", "grandchild=sleep"};
    ending.insert(ending.end(), kDaemons.begin(), kDaemons.end());
    std::vector<std::string> waiting = ending;
    ending.push_back("exit=3");
    waiting.insert(waiting.end(), {"say=ready", "sleep=forever"});
    for (int check = 0; check < 6; ++check) {
        pool.Submit("ending " + std::to_string(check), PoolJob{ending, ""});
    }
    for (unsigned check = 0; check < kWorkers; ++check) {
        pool.Submit("waiting " + std::to_string(check), PoolJob{waiting, ""});
    }
    ASSERT_TRUE(WaitUntil([&] { return ready.load() == static_cast<int>(kWorkers); }));
    pool.Stop();
    pool.Wait();
    const auto finished = pool.TakeFinished();
    ASSERT_EQ(finished.size(), 6 + kWorkers);
    for (const auto& one : finished) {
        SCOPED_TRACE(one.key);
        ASSERT_TRUE(one.result);
        const std::string& told = one.result->error;
        EXPECT_EQ(one.result->run.exitCode, one.key.starts_with("ending") ? 3 : 128 + SIGTERM);
        const std::vector<pid_t> ids = ToldCheckIds(told);
        for (const pid_t id : ids) {
            EXPECT_TRUE(Gone(id)) << "process " << id << " left running";
        }
    }
}

TEST_P(RunChildTest, StopsFeedingAChildThatDoesNotReadItsInput) {
    // Far more input than a pipe holds; the child closes its input or ends while the runner
    // waits for room. Neither may stop the runner, nor a SIGPIPE reach it.
    const std::string input(4 * kMiB, 'i');
    for (const std::vector<std::string>& actions :
         {std::vector<std::string>{"sleep=50", "say=done"},
          std::vector<std::string>{"close-in", "sleep=50", "say=done", "exit=4"}}) {
        SCOPED_TRACE(actions.front());
        const Outcome outcome = Run(actions, input);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_EQ(outcome.run.exitCode, actions.size() == 2 ? 0 : 4);
        EXPECT_EQ(outcome.output, "done");
        EXPECT_LT(outcome.inputPosition, input.size());
    }
}

// A grandchild that keeps writing to the pipes does not keep the run going either.
TEST_P(RunChildTest, EndsWithTheChildThoughAGrandchildKeepsWritingToItsPipes) {
    const Outcome outcome =
        Run({"grandchild=write", "say=child done", "exit=6"}, "", 0, StopAfterLooks(500));
    EXPECT_FALSE(outcome.run.stopped);
    EXPECT_EQ(outcome.run.exitCode, 6);
    EXPECT_NE(outcome.output.find("child done"), std::string::npos);
    ExpectWhatItStartedEnded(outcome.error);
}

TEST_P(RunChildTest, GivesTheChildNoDescriptorButItsStandardOnes) {
    EXPECT_EQ(Run({"fds"}).output, "0 1 2 ");
}

// The field `name` of a /proc status text ("SigIgn:"), its value without blanks.
std::string StatusField(const std::string& status, const std::string& name) {
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name)) {
            std::string value = line.substr(name.size());
            std::erase_if(value, [](char c) { return c == ' ' || c == '\t'; });
            return value;
        }
    }
    return "(none)";
}

// The child runs as a program started from a shell would, whatever this program did to its
// own signals and processors: nothing blocked, a handler of this program at its default
// action, SIGPIPE not ignored, another ignored signal still ignored, and the processors this
// thread may use (its exec keeps to one; they are its own a moment later).
TEST_P(RunChildTest, StartsTheChildWithStandardSignalsAndThisThreadsProcessors) {
    struct sigaction handled {
    }, ignored{}, previousUsr1{}, previousPipe{}, previousUsr2{};
    handled.sa_handler = [](int) {};
    ignored.sa_handler = SIG_IGN;
    sigaction(SIGUSR1, &handled, &previousUsr1);
    sigaction(SIGPIPE, &ignored, &previousPipe);
    sigaction(SIGUSR2, &ignored, &previousUsr2);
    ByteStream in, out, err;
    const ChildRun run = RunWith(
        CommandLine{"", {"/bin/sh", "-c", "sleep 0.1; exec cat /proc/self/status"}}, in, out, err);
    sigaction(SIGUSR1, &previousUsr1, nullptr);
    sigaction(SIGPIPE, &previousPipe, nullptr);
    sigaction(SIGUSR2, &previousUsr2, nullptr);
    ASSERT_EQ(run.exitCode, 0) << Contents(err);

    std::ifstream own("/proc/thread-self/status");
    const std::string ownStatus{std::istreambuf_iterator<char>(own), {}};
    const std::string status = Contents(out);
    EXPECT_EQ(StatusField(status, "SigBlk:"), "0000000000000000");
    // Bit n-1 for signal n: SIGUSR2 (12) is 0x800; SIGPIPE (13) and SIGUSR1 (10) are clear.
    EXPECT_EQ(StatusField(status, "SigIgn:"), "0000000000000800");
    EXPECT_EQ(StatusField(status, "Cpus_allowed_list:"),
              StatusField(ownStatus, "Cpus_allowed_list:"));
}

TEST_P(RunChildTest, HandsOverEveryArgumentAsItStands) {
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
        expected.append(argument).push_back('\0');
    }
    EXPECT_EQ(Run(actions).output, expected);
}

TEST_P(RunChildTest, WorksWhenThisProgramsStandardDescriptorsAreClosed) {
    // Pipe ends made now take the numbers 0, 1 and 2.
    int saved[3];
    for (int fd = 0; fd < 3; ++fd) {
        saved[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
    }
    const Outcome outcome = Run({"echo", "shout=to standard error"}, "to standard output");
    for (int fd = 0; fd < 3; ++fd) {
        ::dup2(saved[fd], fd);
        ::close(saved[fd]);
    }
    EXPECT_EQ(outcome.run.exitCode, 0);
    EXPECT_EQ(outcome.output, "to standard output");
    EXPECT_EQ(outcome.error, "to standard error");
}

// A stopped child that does not listen to SIGTERM is killed after the grace time, with what it
// started.
// The stop comes once the child has said it started, and so ignores SIGTERM: a stop after a
// count of looks could come before that in a slow start (seen under the sanitizers).
TEST_P(RunChildTest, StopKillsAChildThatIgnoresTheRequestAfterTheGraceTime) {
    ByteStream input;
    ByteStream output;
    ByteStream error;
    ChildRunControl control;
    control.whileWaiting = [&] { return Contents(output) == "started"; };
    const ChildRun run =
        RunWith(Helper({"ignore-term", "grandchild=sleep", "say=started", "sleep=forever"}), input,
                output, error, control);
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(run.waitFailed);
    EXPECT_EQ(Contents(output), "started");
    EXPECT_EQ(run.exitCode, 128 + SIGKILL);
    ExpectWhatItStartedEnded(Contents(error));
}

// What a check starts and sends out of its group, into a session or a group of its own and
// away from its parent, ends with the check all the same, and is reaped by the time the run
// returns: when the check is stopped, also when it and they ignore SIGTERM, and when the
// check ends by itself.
TEST_P(RunChildTest, EndsWhatLeftTheGroupWithTheCheck) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        bool stop;
        int exitCode;
    };
    const Case cases[] = {
        {"stopped", {}, {"say=ready", "sleep=forever"}, true, 128 + SIGTERM},
        {"stopped, ignoring SIGTERM",
         {"ignore-term"},
         {"say=ready", "sleep=forever"},
         true,
         128 + SIGKILL},
        {"ending by itself", {}, {"exit=5"}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> actions = c.before;
        actions.insert(actions.end(), kDaemons.begin(), kDaemons.end());
        actions.insert(actions.end(), c.after.begin(), c.after.end());
        ByteStream input;
        ByteStream output;
        ByteStream error;
        ChildRunControl control;
        control.whileWaiting = [&] { return c.stop && Contents(output) == "ready"; };
        const ChildRun run = RunWith(Helper(actions), input, output, error, control);
        EXPECT_EQ(run.stopped, c.stop);
        EXPECT_EQ(run.exitCode, c.exitCode);
        const std::vector<pid_t> daemons = ToldIds(Contents(error), "daemon");
        EXPECT_EQ(daemons.size(), kDaemons.size()) << Contents(error);
        for (const pid_t daemon : daemons) {
            EXPECT_TRUE(Gone(daemon)) << "daemon " << daemon << " left running";
        }
    }
}

// The check program (check_program.cpp) run as a child of this test, its standard output
// read through a pipe.
class CheckProgram {
public:
    CheckProgram(const std::string& ending, const std::vector<std::string>& actions) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        output_ = fds[0];
        std::vector<std::string> arguments = {VANTREL_CHECK_PROGRAM, ending, VANTREL_CHILD_HELPER};
        arguments.insert(arguments.end(), actions.begin(), actions.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, fds[1], 1);
        if (::posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&files);
        ::close(fds[1]);
    }

    ~CheckProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }

    pid_t Pid() const { return pid_; }

    // What it wrote up to and with "ready\n", or all it wrote should it end before.
    std::string ReadUntilReady() {
        std::string text;
        char buffer[4096];
        while (!text.ends_with("ready\n")) {
            const ssize_t got = ::read(output_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

    int Wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        return status;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// However the program running a check ends while the check runs, in order or by a signal,
// caught or not, and even by SIGKILL, the guard ends the whole check: the child, its
// grandchild in the group, and daemons of every kind out of it.
TEST_F(ProcessStateTest, NothingOfACheckOutlivesTheProgramRunningIt) {
    struct Case {
        const char* name;
        const char* ending; // see check_program.cpp
        int signal;         // sent once the check runs; 0: none
    };
    const Case cases[] = {
        {"std::exit", "exit", 0},
        {"SIGTERM", "wait", SIGTERM},
        {"SIGINT", "wait", SIGINT},
        {"SIGHUP", "wait", SIGHUP},
        {"caught SIGTERM", "catch", SIGTERM},
        {"SIGKILL", "wait", SIGKILL},
    };
    std::vector<std::string> actions = {"tell-pid", "grandchild=sleep"};
    actions.insert(actions.end(), kDaemons.begin(), kDaemons.end());
    actions.insert(actions.end(), {"say=ready", "sleep=forever"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckProgram program(c.ending, actions);
        ASSERT_GT(program.Pid(), 0);
        const std::string told = program.ReadUntilReady();
        ASSERT_TRUE(told.ends_with("ready\n")) << told;
        if (c.signal != 0) {
            ::kill(program.Pid(), c.signal);
        }
        const int status = program.Wait();
        if (c.signal != 0 && std::string(c.ending) == "wait") {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        const std::vector<pid_t> ids = ToldCheckIds(told);
        EXPECT_EQ(StillRunningAfterAWait(ids), std::vector<pid_t>{}) << told;
    }
}

// A child outlives no program of ours: killed by the system, the program takes its child with
// it, as a script named by a FIFO would otherwise wait for a writer for ever.
TEST_F(ProcessStateTest, AChildDoesNotOutliveItsProgram) {
    const std::string pidFile =
        (std::filesystem::temp_directory_path() / ("vantrel-child-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove(pidFile);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ByteStream input;
        ByteStream output;
        ByteStream error;
        RunChild(Helper({"pid=" + pidFile, "sleep=forever"}), input, output, error);
        std::_Exit(0);
    }
    pid_t child = 0;
    for (int i = 0; i < 500 && child == 0; ++i) {
        std::ifstream(pidFile) >> child;
        ::usleep(10000);
    }
    ::kill(program, SIGKILL);
    int status = 0;
    ::waitpid(program, &status, 0);
    std::filesystem::remove(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(EndsSoon(child));
}

// Where SIGCHLD is ignored, the system reaps children itself. Only the process descriptor
// watch leaves that in place (the other installs a handler), so the child ends unwaitable.
TEST_F(ProcessStateTest, ReportsAFailedWaitWhenTheChildWasReapedElsewhere) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous;
    sigaction(SIGCHLD, &ignore, &previous);
    ByteStream input;
    ByteStream output;
    ByteStream error;
    const ChildRun run = RunChild(Helper({"say=kept", "exit=2"}), input, output, error);
    sigaction(SIGCHLD, &previous, nullptr);

    EXPECT_TRUE(run.launched);
    EXPECT_TRUE(run.waitFailed);
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(Contents(output), "kept");
}

} // namespace
} // namespace vantrel::platform::posix

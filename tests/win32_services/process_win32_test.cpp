// The runner against real child processes: the helper program, built beside this one, does
// what each case asks.
#include "platform/win32/process_win32.hpp"

#include "../common/byte_pattern.hpp"
#include "../common/runner_streams.hpp"
#include "../common/running_count.hpp"
#include "../common/wait_until.hpp"
#include "core/check_pool.hpp"
#include "core/exceptions.hpp"
#include "open_handles.hpp"
#include "platform/stream_memory.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::platform {
namespace {

using core::ByteStream;
using core::CommandLine;
// The streams' and the patterns' helpers.
using namespace testing;

// This program's own folder, with a trailing backslash.
std::string OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return win32::Utf8FromWide(path.substr(0, path.find_last_of(L'\\') + 1));
}

// The helper's command line: its path and each action in double quotes.
CommandLine Helper(const std::vector<std::string>& actions) {
    std::string text = "\"" + OwnFolder() + "vantrel_win32_child_helper.exe\"";
    for (const std::string& action : actions) {
        text += " \"" + action + "\"";
    }
    return CommandLine{text, {}};
}

struct Outcome {
    ChildRun run;
    std::string output;
    std::string error;
    std::size_t inputPosition = 0;
};

// The helper run with `control`, its processes held as `unit`. When `stopWhen` is given, the
// control's whileWaiting asks for a stop as soon as it accepts the output collected so far.
Outcome RunControlled(win32::ChildUnit unit, const std::vector<std::string>& actions,
                      ChildRunControl control,
                      const std::function<bool(const std::string& output)>& stopWhen = {}) {
    ByteStream in;
    ByteStream out;
    ByteStream err;
    if (stopWhen) {
        control.whileWaiting = [&] { return stopWhen(Contents(out)); };
    }
    Outcome outcome;
    outcome.run = win32::RunChildAs(unit, Helper(actions), in, out, err, control);
    outcome.output = Contents(out);
    outcome.error = Contents(err);
    outcome.inputPosition = in.Position();
    return outcome;
}

// The process id the helper's grandchild action told on standard error; 0 when none.
DWORD GrandchildOf(const std::string& error) {
    const std::size_t at = error.find("grandchild ");
    return at == std::string::npos
               ? 0
               : static_cast<DWORD>(std::strtoul(error.c_str() + at + 11, nullptr, 10));
}

// Whether process `id` has ended, or ends within `milliseconds`.
bool EndsWithin(DWORD id, DWORD milliseconds) {
    const win32::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    return !process || ::WaitForSingleObject(process.Get(), milliseconds) == WAIT_OBJECT_0;
}

// Ends process `id`, which a test left running, and waits for its end.
void EndProcess(DWORD id) {
    const win32::UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (process) {
        ::TerminateProcess(process.Get(), 1);
        ::WaitForSingleObject(process.Get(), 5000);
    }
}

// A way a run ends, for the handle count.
struct HandleCase {
    const char* name;
    std::function<void()> scenario;
};

// Expects no more handles open after `times` runs of each case's scenario than before them.
// One run comes first, so that whatever the system and the runtime open on the first use of a
// service (the process machinery, exception unwinding, a mutex) is open before the count.
void ExpectNoHandleLeftOpenBy(std::initializer_list<HandleCase> cases, int times) {
    for (const HandleCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.scenario();
        const std::size_t before = CountOpenHandles();
        for (int i = 0; i < times; ++i) {
            c.scenario();
        }
        EXPECT_EQ(static_cast<long>(CountOpenHandles()) - static_cast<long>(before), 0);
    }
}

// The shared cases, with the child's processes in a job (as RunChild holds them) and, where no
// job can be had, the child alone.
class RunChildTest : public ::testing::TestWithParam<win32::ChildUnit> {
protected:
    static bool InJob() { return GetParam() == win32::ChildUnit::Job; }

    static ChildRun RunWith(const CommandLine& command, ByteStream& input, ByteStream& output,
                            ByteStream& error, const ChildRunControl& control = {}) {
        return win32::RunChildAs(GetParam(), command, input, output, error, control);
    }

    static Outcome Run(const std::vector<std::string>& actions, const std::string& input = "",
                       std::size_t inputPosition = 0, const ChildRunControl& control = {}) {
        ByteStream in = StreamHolding(input, inputPosition);
        ByteStream out;
        ByteStream err;
        Outcome outcome;
        outcome.run = RunWith(Helper(actions), in, out, err, control);
        outcome.output = Contents(out);
        outcome.error = Contents(err);
        outcome.inputPosition = in.Position();
        return outcome;
    }

    // Closing the job ends the child; without a job the child is left to its pipes.
    static bool EndsTheChildOnAnException() { return InJob(); }
    // Only the job ends what a stopped child started.
    static bool EndsWhatAStoppedChildStarted() { return InJob(); }

    // The grandchild the helper told of in `error` has ended as the run returned (no time is
    // given) when it shared the child's job, and runs on otherwise; it is ended either way.
    static void ExpectWhatItStartedEnded(const std::string& error) {
        const DWORD grandchild = GrandchildOf(error);
        ASSERT_NE(grandchild, 0u) << error;
        EXPECT_EQ(EndsWithin(grandchild, 0), InJob());
        EndProcess(grandchild);
    }
};

INSTANTIATE_TEST_SUITE_P(Units, RunChildTest,
                         ::testing::Values(win32::ChildUnit::Job, win32::ChildUnit::ChildOnly),
                         [](const auto& info) {
                             return info.param == win32::ChildUnit::Job ? "Job" : "ChildOnly";
                         });

#include "../common/runner_contract.hpp"

std::vector<FeedCase> ExtraFeedSizes() {
    return {};
}

// The system's exit code is unsigned 32-bit; the runner gives it as signed.
std::vector<EndingCase> ExtraEndings() {
    return {
        {{"exit=4294967295"}, -1, "", ""},
        {{"shout=access violation", "exit=3221225477"}, -1073741819, "", "access violation"},
    };
}

std::vector<CommandLine> UnstartableCommands() {
    return {
        CommandLine{"vantrel-test-no-such-program -wc \"x.pl\"", {}},
        CommandLine{"\"C:\\vantrel-no-such-folder\\perl.exe\" -wc \"x.pl\"", {}},
        CommandLine{"\"C:\\windows\"", {}}, // a folder, not a program
        CommandLine{"", {}},
    };
}

// A stopped child is ended with this exit code.
int StoppedExitCode() {
    return 1;
}

constexpr const char* kOwnHandlesAction = "handles";

#include "../common/pool_contract.hpp"

TEST(RunChildTest, HandsTheCommandLineOverWithEveryCharacter) {
    // The child splits its own line, as the program does: what comes back shows that the line
    // reached it whole, characters outside the ANSI code page included.
    const CommandLine line =
        Helper({"args", "C:\\日本語 フォルダ\\スクリプト.pl", "-wc", "x\"\"y"});
    const std::string expected =
        std::string("C:\\日本語 フォルダ\\スクリプト.pl") + '\0' + "-wc" + '\0' + "xy" + '\0';
    ByteStream input;
    ByteStream output;
    ByteStream error;
    RunChild(line, input, output, error);
    EXPECT_EQ(Contents(output), expected);
    EXPECT_EQ(Contents(error), "");
}

TEST(RunChildTest, LeavesNoHandleOpenWhicheverWayItEnds) {
    ExpectNoHandleLeftOpenBy(
        {
            {"the child's end",
             [] {
                 ByteStream input = StreamHolding("input", 0);
                 ByteStream output;
                 ByteStream error;
                 RunChild(Helper({"echo", "both=100000/997", "exit=3"}), input, output, error);
             }},
            {"a failed launch",
             [] {
                 ByteStream input;
                 ByteStream output;
                 ByteStream error;
                 RunChild(CommandLine{"vantrel-test-no-such-program", {}}, input, output, error);
             }},
            {"a stream's exception",
             [] {
                 ByteStream input;
                 ByteStream output;
                 ByteStream error;
                 error.SetPosition(std::numeric_limits<std::size_t>::max());
                 try {
                     RunChild(Helper({"out=100000", "shout=x"}), input, output, error);
                 } catch (const EOutOfMemory&) {
                 }
             }},
        },
        10);
}

TEST_P(RunChildTest, LeavesNoHandleOpenWhenItEndsTheChild) {
    ExpectNoHandleLeftOpenBy(
        {
            {"a stop",
             [] {
                 const Outcome outcome = RunControlled(GetParam(), {"grandchild", "sleep=forever"},
                                                       {}, [](const std::string&) { return true; });
                 EndProcess(GrandchildOf(outcome.error));
             }},
            {"an overflow of standard error",
             [] {
                 ChildRunControl control;
                 control.errorLimit = 100000;
                 RunControlled(GetParam(), {"err=1000000000000/65536"}, control);
             }},
            {"a grandchild left running",
             [] { EndProcess(GrandchildOf(RunControlled(GetParam(), {"grandchild"}, {}).error)); }},
        },
        3);
}

// A process of the check that asks to leave the job (CREATE_BREAKAWAY_FROM_JOB) is refused, or
// else ends with the job all the same: when the check is stopped and when it ends by itself.
TEST(RunChildTest, AProcessThatAsksToLeaveTheJobEndsWithIt) {
    struct Case {
        const char* name;
        std::vector<std::string> actions;
        bool stop;
    };
    const Case cases[] = {
        {"stopped", {"breakaway", "say=started", "sleep=forever"}, true},
        {"ending by itself", {"breakaway", "exit=2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream input;
        ByteStream output;
        ByteStream error;
        ChildRunControl control;
        control.whileWaiting = [&] { return c.stop && Contents(output) == "started"; };
        const ChildRun run = RunChild(Helper(c.actions), input, output, error, control);
        EXPECT_EQ(run.stopped, c.stop);
        const std::string told = Contents(error);
        if (told != "breakaway refused\n") {
            const DWORD grandchild = GrandchildOf(told);
            ASSERT_NE(grandchild, 0u) << told;
            EXPECT_TRUE(EndsWithin(grandchild, 0)) << "it left the job and runs on";
            EndProcess(grandchild);
        }
    }
}

// A child outlives no program of ours: ended by force, the program takes its child with it.
TEST(RunChildTest, AChildDoesNotOutliveItsProgram) {
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() /
        ("vantrel-child-" + std::to_string(::GetCurrentProcessId()) + ".pid");
    std::filesystem::remove(pidFile);
    // The helper runs a copy of itself through the runner; the copy tells its id and sleeps.
    const CommandLine runner = Helper({"run", "pid=" + pidFile.string(), "sleep=forever"});
    std::wstring line = win32::WideFromUtf8(runner.text);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                                 nullptr, nullptr, &startup, &started));
    const win32::UniqueHandle program(started.hProcess);
    const win32::UniqueHandle thread(started.hThread);

    DWORD child = 0;
    for (int i = 0; i < 500 && child == 0; ++i) {
        std::ifstream(pidFile) >> child;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::TerminateProcess(program.Get(), 1);
    ::WaitForSingleObject(program.Get(), 5000);
    std::filesystem::remove(pidFile);
    ASSERT_NE(child, 0u);
    EXPECT_TRUE(EndsWithin(child, 1000));
    EndProcess(child);
}

} // namespace
} // namespace vantrel::platform

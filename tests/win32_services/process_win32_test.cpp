// The runner against real child processes: the helper program, built beside this one, does
// what each case asks.
#include "platform/win32/process_win32.hpp"

#include "../common/runner_streams.hpp"
#include "byte_pattern.hpp"
#include "core/exceptions.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <gtest/gtest.h>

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
using testing::Contents;
using testing::FirstDifference;
using testing::kMiB;
using testing::PatternBytes;
using testing::PatternStream;
using testing::StreamHolding;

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

Outcome RunHelper(const std::vector<std::string>& actions, const std::string& input = "",
                  std::size_t inputPosition = 0) {
    ByteStream in = StreamHolding(input, inputPosition);
    ByteStream out;
    ByteStream err;
    Outcome outcome;
    outcome.run = RunChild(Helper(actions), in, out, err);
    outcome.output = Contents(out);
    outcome.error = Contents(err);
    outcome.inputPosition = in.Position();
    return outcome;
}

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

// The handles this process holds. Wine's GetProcessHandleCount reports 0 whatever is open,
// so the handle table is probed instead: every value that GetHandleInformation accepts is an
// open handle. Handle values are multiples of 4 and, in a process this small, far below the
// probed range.
std::size_t CountOpenHandles() {
    constexpr ULONG_PTR kProbedValues = 1 << 18;
    std::size_t open = 0;
    for (ULONG_PTR value = 4; value < kProbedValues; value += 4) {
        DWORD flags = 0;
        if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++open;
        }
    }
    return open;
}

// How many more handles are open after `times` runs of `scenario` than before them. One run
// comes first, so that whatever the system and the runtime open on the first use of a service
// (the process machinery, exception unwinding, a mutex) is open before the count.
long HandlesLeftOpenBy(const std::function<void()>& scenario, int times) {
    scenario();
    const std::size_t before = CountOpenHandles();
    for (int i = 0; i < times; ++i) {
        scenario();
    }
    return static_cast<long>(CountOpenHandles()) - static_cast<long>(before);
}

// The shared cases run the helper through RunChild as the program does.
class RunChildTest : public ::testing::TestWithParam<const char*> {
protected:
    static ChildRun RunWith(const CommandLine& command, ByteStream& input, ByteStream& output,
                            ByteStream& error) {
        return RunChild(command, input, output, error);
    }

    static Outcome Run(const std::vector<std::string>& actions, const std::string& input = "",
                       std::size_t inputPosition = 0) {
        return RunHelper(actions, input, inputPosition);
    }
};

INSTANTIATE_TEST_SUITE_P(System, RunChildTest, ::testing::Values("RunChild"),
                         [](const auto&) { return std::string("RunChild"); });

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

TEST(RunChildTest, ReportsAProgramThatCannotBeStartedAndTouchesNoStream) {
    const std::string commands[] = {
        "vantrel-test-no-such-program -wc \"x.pl\"",
        "\"C:\\vantrel-no-such-folder\\perl.exe\" -wc \"x.pl\"",
        "\"C:\\windows\"", // a folder, not a program
        "",
    };
    for (const std::string& text : commands) {
        SCOPED_TRACE("'" + text + "'");
        ByteStream input = StreamHolding("input", 1);
        ByteStream output = StreamHolding("output", 2);
        ByteStream error = StreamHolding("error", 3);
        const ChildRun run = RunChild(CommandLine{text, {}}, input, output, error);
        EXPECT_FALSE(run.launched);
        EXPECT_FALSE(run.waitFailed);
        EXPECT_EQ(run.exitCode, -1);
        EXPECT_EQ(input.Position(), 1u);
        EXPECT_EQ(Contents(output), "output");
        EXPECT_EQ(output.Position(), 2u);
        EXPECT_EQ(Contents(error), "error");
        EXPECT_EQ(error.Position(), 3u);
    }
}

TEST(RunChildTest, PassesAStreamsExceptionOn) {
    for (const bool onOutput : {true, false}) {
        SCOPED_TRACE(onOutput ? "output" : "error");
        ByteStream input;
        ByteStream output;
        ByteStream error;
        // No stream can grow past the largest position.
        (onOutput ? output : error).SetPosition(std::numeric_limits<std::size_t>::max());
        const CommandLine command = Helper({onOutput ? "say=xyz" : "shout=xyz"});
        EXPECT_THROW(RunChild(command, input, output, error), EOutOfMemory);
    }
}

TEST(RunChildTest, LeavesNoHandleOpenWhicheverWayItEnds) {
    struct Case {
        const char* name;
        std::function<void()> scenario;
    };
    const Case cases[] = {
        {"the child's end",
         [] {
             RunHelper({"echo", "both=100000/997", "exit=3"}, "input");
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandlesLeftOpenBy(c.scenario, 10), 0);
    }
}

// What the caller's control does, with the child's processes in a job and, where no job can be
// had, the child alone.
class RunChildControlTest : public ::testing::TestWithParam<win32::ChildUnit> {
protected:
    static bool InJob() { return GetParam() == win32::ChildUnit::Job; }
};

using Clock = std::chrono::steady_clock;

// Stop ends the child within a second, and with it what it started when they share a job. What
// was collected is kept.
TEST_P(RunChildControlTest, StopEndsTheChildAndWhatItStartedAtOnce) {
    Clock::time_point asked{};
    const Outcome outcome =
        RunControlled(GetParam(), {"grandchild", "say=started", "sleep=forever"}, {},
                      [&](const std::string& output) {
                          if (output != "started")
                              return false;
                          asked = Clock::now();
                          return true;
                      });
    const auto elapsed = Clock::now() - asked;

    EXPECT_TRUE(outcome.run.launched);
    EXPECT_TRUE(outcome.run.stopped);
    EXPECT_FALSE(outcome.run.errorOverflow);
    EXPECT_FALSE(outcome.run.waitFailed);
    EXPECT_EQ(outcome.run.exitCode, 1);
    EXPECT_EQ(outcome.output, "started");
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    const DWORD grandchild = GrandchildOf(outcome.error);
    ASSERT_NE(grandchild, 0u) << outcome.error;
    // Ended as the run returned: no time is given.
    EXPECT_EQ(EndsWithin(grandchild, 0), InJob());
    EndProcess(grandchild);
}

// A child that ends by itself takes what it left running in its job with it.
TEST_P(RunChildControlTest, WhatTheChildLeavesRunningEndsWithIt) {
    const Outcome outcome = RunControlled(GetParam(), {"grandchild", "say=done", "exit=3"}, {});
    EXPECT_FALSE(outcome.run.stopped);
    EXPECT_EQ(outcome.run.exitCode, 3);
    EXPECT_EQ(outcome.output, "done");
    const DWORD grandchild = GrandchildOf(outcome.error);
    ASSERT_NE(grandchild, 0u) << outcome.error;
    EXPECT_EQ(EndsWithin(grandchild, 0), InJob());
    EndProcess(grandchild);
}

// The caller looks after its window between the waits while a quiet child runs, never later
// than a wait after the last look.
TEST_P(RunChildControlTest, LetsTheCallerRunBetweenWaits) {
    int looks = 0;
    Clock::time_point last = Clock::now();
    Clock::duration longestGap{};
    ChildRunControl control;
    control.whileWaiting = [&] {
        ++looks;
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        last = now;
        return false;
    };
    const Outcome outcome = RunControlled(GetParam(), {"sleep=400", "say=done"}, control);
    EXPECT_FALSE(outcome.run.stopped);
    EXPECT_EQ(outcome.run.exitCode, 0);
    EXPECT_EQ(outcome.output, "done");
    EXPECT_GE(looks, 5);
    // 20 ms waits, with room for a slow system.
    EXPECT_LT(longestGap, std::chrono::milliseconds(250));
}

// A flood on standard error ends the child at once and keeps nothing past the limit; one on
// standard output is read and dropped past its limit while the child runs to its end.
TEST_P(RunChildControlTest, StreamLimitsBoundWhatIsKept) {
    ChildRunControl control;
    control.errorLimit = kMiB;
    control.outputLimit = kMiB;
    // Without the limit this child would write for ever (in practice: 1 TB).
    const Outcome flood =
        RunControlled(GetParam(), {"say=before", "err=1000000000000/65536"}, control);
    EXPECT_TRUE(flood.run.errorOverflow);
    EXPECT_FALSE(flood.run.stopped);
    EXPECT_LE(flood.error.size(), kMiB);
    EXPECT_EQ(flood.error, PatternBytes(PatternStream::Error, flood.error.size()));
    EXPECT_EQ(flood.output, "before");

    const Outcome output = RunControlled(
        GetParam(), {"out=" + std::to_string(4 * kMiB) + "/65536", "shout=done", "exit=3"},
        control);
    EXPECT_FALSE(output.run.errorOverflow);
    EXPECT_FALSE(output.run.stopped);
    EXPECT_EQ(output.run.exitCode, 3);
    EXPECT_EQ(output.error, "done");
    EXPECT_EQ(FirstDifference(output.output, PatternBytes(PatternStream::Output, kMiB)), "none");

    // Exactly the limit is no overflow.
    const Outcome full = RunControlled(GetParam(), {"err=" + std::to_string(kMiB)}, control);
    EXPECT_FALSE(full.run.errorOverflow);
    EXPECT_EQ(full.run.exitCode, 0);
    EXPECT_EQ(full.error.size(), kMiB);
}

TEST_P(RunChildControlTest, LeavesNoHandleOpenWhenItEndsTheChild) {
    struct Case {
        const char* name;
        std::function<void()> scenario;
    };
    const Case cases[] = {
        {"a stop",
         [] {
             const Outcome outcome = RunControlled(GetParam(), {"grandchild", "sleep=forever"}, {},
                                                   [](const std::string&) { return true; });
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandlesLeftOpenBy(c.scenario, 3), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Units, RunChildControlTest,
                         ::testing::Values(win32::ChildUnit::Job, win32::ChildUnit::ChildOnly),
                         [](const auto& info) {
                             return info.param == win32::ChildUnit::Job ? "Job" : "ChildOnly";
                         });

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

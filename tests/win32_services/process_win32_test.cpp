// The runner against real child processes: the helper program, built beside this one, does
// what each case asks.
#include "platform/process.hpp"

#include "byte_pattern.hpp"
#include "core/exceptions.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

using core::ByteStream;
using core::CommandLine;
using test::PatternBytes;
using test::PatternStream;

constexpr std::size_t kMiB = 1 << 20;

std::string Contents(const ByteStream& stream) {
    return std::string(stream.Data(), stream.Size());
}

ByteStream StreamHolding(const std::string& bytes, std::size_t position) {
    ByteStream stream;
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(position);
    return stream;
}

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

// Where two long byte strings first differ, so that a failure does not print megabytes.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return "none";
    }
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
        ++i;
    }
    return "at byte " + std::to_string(i) + " of " + std::to_string(actual.size()) + " (expected " +
           std::to_string(expected.size()) + ")";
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

TEST(RunChildTest, FeedsTheInputFromItsPositionToItsEndThenClosesIt) {
    struct Case {
        std::size_t size;
        std::size_t position;
    };
    // Empty: a single write of nothing, then the child reads the end. One transfer exactly:
    // a full write, then a write of nothing. The child echoes it all back, which it can do
    // only once the input's last write end is closed.
    for (const Case c : {Case{0, 0}, Case{kTransferSize, 0}, Case{10000, 1000}}) {
        SCOPED_TRACE("input of " + std::to_string(c.size) + " from " + std::to_string(c.position));
        const std::string input = PatternBytes(PatternStream::Output, c.size);
        const Outcome outcome = RunHelper({"echo"}, input, c.position);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(FirstDifference(outcome.output, input.substr(c.position)), "none");
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.inputPosition, c.size);
    }
}

TEST(RunChildTest, CollectsBothStreamsWholeAndInOrder) {
    const std::string output = PatternBytes(PatternStream::Output, kMiB);
    const std::string error = PatternBytes(PatternStream::Error, kMiB);
    // Whole: the child fills the output pipe many times over before it writes a byte of its
    // error, so each pass must take more than one transfer. Then chunks around the pipe's
    // size and an odd size that never lines up with a transfer.
    for (const std::size_t chunk : {kMiB, std::size_t{65536}, std::size_t{997}}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        const Outcome outcome =
            RunHelper({"both=" + std::to_string(kMiB) + "/" + std::to_string(chunk)});
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_EQ(FirstDifference(outcome.output, output), "none");
        EXPECT_EQ(FirstDifference(outcome.error, error), "none");
    }
}

TEST(RunChildTest, CollectsWhatTheChildWritesJustBeforeItEndsAndItsExitCode) {
    struct Case {
        std::vector<std::string> actions;
        int exitCode;
        std::string output;
        std::string error;
    };
    // The system's exit code is unsigned 32-bit; the runner gives it as signed.
    const Case cases[] = {
        {{}, 0, "", ""},
        {{"say=last words", "shout=and a warning", "exit=3"}, 3, "last words", "and a warning"},
        {{"out=300000", "exit=255"}, 255, PatternBytes(PatternStream::Output, 300000), ""},
        {{"exit=4294967295"}, -1, "", ""},
        {{"shout=access violation", "exit=3221225477"}, -1073741819, "", "access violation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("exit code " + std::to_string(c.exitCode));
        const Outcome outcome = RunHelper(c.actions);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(outcome.run.exitCode, c.exitCode);
        EXPECT_EQ(FirstDifference(outcome.output, c.output), "none");
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST(RunChildTest, WritesAtTheOutputStreamsPositions) {
    ByteStream input;
    ByteStream output = StreamHolding("0123456789", 4);
    ByteStream error = StreamHolding("abc", 3);
    const ChildRun run = RunChild(Helper({"say=xyz", "shout=!"}), input, output, error);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Contents(output), "0123xyz789");
    EXPECT_EQ(output.Position(), 7u);
    EXPECT_EQ(Contents(error), "abc!");
    EXPECT_EQ(error.Position(), 4u);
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

} // namespace
} // namespace vantrel::platform

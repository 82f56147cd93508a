// What the runner does alike on every system, against the child helper. A platform's suite
// includes this file inside its own namespace, once it has defined:
//   - Helper(actions): the command line that starts its child helper with those actions;
//   - the fixture RunChildTest, a parameterized test with
//       ChildRun RunWith(command, input, output, error, control = {}),
//       Outcome Run(actions, input = "", inputPosition = 0, control = {}), Outcome holding the
//       run, both streams' contents and the input's position after it, and
//       ExpectWhatItStartedEnded(error): checks what became of the grandchild whose id the
//       helper told on standard error, once the run has returned, and ends it if it still runs;
//       EndsTheChildOnAnException(): whether a child still running when a stream raises is
//       ended by the runner;
// and, after it, what differs on its system: ExtraFeedSizes(), ExtraEndings(),
// UnstartableCommands() and StoppedExitCode().
// The streams' helpers come from runner_streams.hpp, the patterns from byte_pattern.hpp.

struct FeedCase {
    std::size_t size;
    std::size_t position;
};

struct EndingCase {
    std::vector<std::string> actions;
    int exitCode;
    std::string output;
    std::string error;
};

// Inputs this system's pipes make worth feeding beyond the shared ones.
std::vector<FeedCase> ExtraFeedSizes();
// Ways this system's children end beyond the shared ones, with the exit codes it gives them.
std::vector<EndingCase> ExtraEndings();
// Command lines of programs that cannot be started on this system.
std::vector<CommandLine> UnstartableCommands();
// The exit code the runner gives a child it stopped.
int StoppedExitCode();

// A control that asks for a stop only once it has looked `looks` times: far more looks than
// the run takes when the runner does as it should, they end a run that would otherwise wait
// for ever, which run.stopped then tells. The count only keeps a failing test from hanging.
inline ChildRunControl StopAfterLooks(int looks) {
    ChildRunControl control;
    control.whileWaiting = [left = looks]() mutable { return --left < 0; };
    return control;
}

TEST_P(RunChildTest, FeedsTheInputFromItsPositionToItsEndThenClosesIt) {
    // Empty: the child reads the end at once. One transfer exactly: the end is found by a
    // read of nothing. The child echoes it all back, which it can do only once the input's
    // last write end is closed.
    std::vector<FeedCase> cases = {FeedCase{0, 0}, FeedCase{kTransferSize, 0},
                                   FeedCase{10000, 1000}};
    for (const FeedCase& extra : ExtraFeedSizes()) {
        cases.push_back(extra);
    }
    for (const FeedCase c : cases) {
        SCOPED_TRACE("input of " + std::to_string(c.size) + " from " + std::to_string(c.position));
        const std::string input = PatternBytes(PatternStream::Output, c.size);
        const auto outcome = Run({"echo"}, input, c.position);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(FirstDifference(outcome.output, input.substr(c.position)), "none");
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.inputPosition, c.size);
    }
}

// What the runner told the caller it kept of each stream, piece by piece.
struct Told {
    std::string output;
    std::string error;
};

// `control` that appends each piece the runner tells of to `told`.
inline ChildRunControl Telling(Told& told, ChildRunControl control = {}) {
    control.whenKept = [&told](ChildStream stream, std::string_view bytes) {
        (stream == ChildStream::Output ? told.output : told.error).append(bytes);
    };
    return control;
}

TEST_P(RunChildTest, CollectsBothStreamsWholeAndInOrder) {
    const std::string output = PatternBytes(PatternStream::Output, kMiB);
    const std::string error = PatternBytes(PatternStream::Error, kMiB);
    // Whole: the child fills the output pipe many times over before it writes a byte of its
    // error, so each pass must take more than one transfer. Then chunks around the pipe's
    // size and an odd size that never lines up with a transfer.
    for (const std::size_t chunk : {kMiB, std::size_t{65536}, std::size_t{997}}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        Told told;
        const auto outcome = Run({"both=" + std::to_string(kMiB) + "/" + std::to_string(chunk)}, "",
                                 0, Telling(told));
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_EQ(FirstDifference(outcome.output, output), "none");
        EXPECT_EQ(FirstDifference(outcome.error, error), "none");
        // Each piece was told as it was kept: the pieces make the streams.
        EXPECT_EQ(FirstDifference(told.output, output), "none");
        EXPECT_EQ(FirstDifference(told.error, error), "none");
    }
}

TEST_P(RunChildTest, CollectsWhatTheChildWritesJustBeforeItEndsAndItsExitCode) {
    std::vector<EndingCase> cases = {
        {{}, 0, "", ""},
        {{"say=last words", "shout=and a warning", "exit=3"}, 3, "last words", "and a warning"},
        {{"out=300000", "exit=255"}, 255, PatternBytes(PatternStream::Output, 300000), ""},
    };
    for (EndingCase& extra : ExtraEndings()) {
        cases.push_back(std::move(extra));
    }
    for (const EndingCase& c : cases) {
        SCOPED_TRACE("exit code " + std::to_string(c.exitCode));
        const auto outcome = Run(c.actions);
        EXPECT_TRUE(outcome.run.launched);
        EXPECT_FALSE(outcome.run.waitFailed);
        EXPECT_EQ(outcome.run.exitCode, c.exitCode);
        EXPECT_EQ(FirstDifference(outcome.output, c.output), "none");
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST_P(RunChildTest, WritesAtTheOutputStreamsPositions) {
    ByteStream input;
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
    for (const CommandLine& command : UnstartableCommands()) {
        SCOPED_TRACE("'" + command.text + "' " + std::to_string(command.arguments.size()) +
                     " arguments");
        ByteStream input = StreamHolding("input", 1);
        ByteStream output = StreamHolding("output", 2);
        ByteStream error = StreamHolding("error", 3);
        const ChildRun run = RunWith(command, input, output, error);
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

TEST_P(RunChildTest, PassesAStreamsExceptionOn) {
    // Where the runner ends the child on the way out, the child writes more than a pipe holds
    // (the runner's pipes may hold a megabyte) and so still runs when the stream raises; a
    // child the runner leaves to its pipes would write for ever, so there it writes a few
    // bytes.
    const std::size_t size = EndsTheChildOnAnException() ? 4 * kMiB : 3;
    for (const bool onOutput : {true, false}) {
        SCOPED_TRACE(onOutput ? "output" : "error");
        ByteStream input;
        ByteStream output;
        ByteStream error;
        // No stream can grow past the largest position.
        (onOutput ? output : error).SetPosition(std::numeric_limits<std::size_t>::max());
        const CommandLine command = Helper({(onOutput ? "out=" : "err=") + std::to_string(size)});
        EXPECT_THROW(RunWith(command, input, output, error), EOutOfMemory);
    }
}

// Stop: the child, ended by the request itself (its exit code says so), and what it started;
// what was collected is kept.
TEST_P(RunChildTest, StopEndsTheChildAndWhatItStartedAndKeepsWhatWasCollected) {
    ByteStream input;
    ByteStream output;
    ByteStream error;
    ChildRunControl control;
    control.whileWaiting = [&] { return Contents(output) == "started"; };
    const ChildRun run = RunWith(Helper({"grandchild=sleep", "say=started", "sleep=forever"}),
                                 input, output, error, control);

    EXPECT_TRUE(run.launched);
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(run.errorOverflow);
    EXPECT_FALSE(run.waitFailed);
    EXPECT_EQ(run.exitCode, StoppedExitCode());
    EXPECT_EQ(Contents(output), "started");
    ExpectWhatItStartedEnded(Contents(error));
}

// A child that ends by itself takes what it left running with it, though that keeps the pipes
// open: the run ends with the child, not with the grandchild, which sleeps far longer than
// the looks allowed here last.
TEST_P(RunChildTest, EndsWithTheChildThoughAGrandchildKeepsItsPipesOpen) {
    const Outcome outcome =
        Run({"grandchild=sleep", "say=child done", "exit=6"}, "", 0, StopAfterLooks(500));
    EXPECT_FALSE(outcome.run.stopped);
    EXPECT_EQ(outcome.run.exitCode, 6);
    EXPECT_EQ(outcome.output, "child done");
    ExpectWhatItStartedEnded(outcome.error);
}

// The caller looks after its window while a quiet child runs, and the looks keep coming: the
// child, silent after its first words, would sleep a minute, and only a stop asked for at the
// tenth look after those words ends it. (How often the looks come is measured in bench/.)
TEST_P(RunChildTest, LetsTheCallerRunWhileAQuietChildRuns) {
    ByteStream input;
    ByteStream output;
    ByteStream error;
    int looksWhileRunning = 0;
    ChildRunControl control;
    control.whileWaiting = [&] {
        if (Contents(output) == "started") {
            ++looksWhileRunning;
        }
        return looksWhileRunning >= 10;
    };
    const ChildRun run =
        RunWith(Helper({"say=started", "sleep=60000", "say=done"}), input, output, error, control);
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.exitCode, StoppedExitCode());
    EXPECT_EQ(Contents(output), "started");
    EXPECT_EQ(looksWhileRunning, 10);
}

// A flood on standard error ends the child at once and keeps nothing past the limit; one on
// standard output is read and dropped past its limit while the child runs to its end.
TEST_P(RunChildTest, StreamLimitsBoundWhatIsKept) {
    ChildRunControl control;
    control.errorLimit = kMiB;
    control.outputLimit = kMiB;
    // Without the limit this child would write for ever (in practice: 1 TB).
    Told told;
    const Outcome flood =
        Run({"say=before", "err=1000000000000/65536"}, "", 0, Telling(told, control));
    EXPECT_EQ(told.error, flood.error) << "only what is kept is told";
    EXPECT_TRUE(flood.run.errorOverflow);
    EXPECT_FALSE(flood.run.stopped);
    EXPECT_LE(flood.error.size(), kMiB);
    EXPECT_EQ(flood.error, PatternBytes(PatternStream::Error, flood.error.size()));
    EXPECT_EQ(flood.output, "before");

    told = {};
    const Outcome output =
        Run({"out=" + std::to_string(4 * kMiB) + "/65536", "shout=done", "exit=3"}, "", 0,
            Telling(told, control));
    EXPECT_EQ(told.output, output.output) << "only what is kept is told";
    EXPECT_FALSE(output.run.errorOverflow);
    EXPECT_FALSE(output.run.stopped);
    EXPECT_EQ(output.run.exitCode, 3);
    EXPECT_EQ(output.error, "done");
    EXPECT_EQ(FirstDifference(output.output, PatternBytes(PatternStream::Output, kMiB)), "none");

    // Exactly the limit is no overflow.
    const Outcome full = Run({"err=" + std::to_string(kMiB)}, "", 0, control);
    EXPECT_FALSE(full.run.errorOverflow);
    EXPECT_EQ(full.run.exitCode, 0);
    EXPECT_EQ(full.error.size(), kMiB);

    // Told only: the streams stay as they were, and the limits count what was told.
    told = {};
    ChildRunControl toldOnly = Telling(told, control);
    toldOnly.keepInStreams = false;
    const Outcome alone = Run({"say=before", "err=1000000000000/65536"}, "", 0, toldOnly);
    EXPECT_TRUE(alone.run.errorOverflow);
    EXPECT_EQ(alone.output, "");
    EXPECT_EQ(alone.error, "");
    EXPECT_EQ(told.output, "before");
    EXPECT_LE(told.error.size(), kMiB);
    EXPECT_GT(told.error.size(), kMiB / 2);
    EXPECT_EQ(told.error, PatternBytes(PatternStream::Error, told.error.size()));
}

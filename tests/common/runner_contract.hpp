// What the runner does alike on every system, against the child helper. A platform's suite
// includes this file inside its own namespace, once it has defined:
//   - Helper(actions): the command line that starts its child helper with those actions;
//   - the fixture RunChildTest, a parameterized test with
//       ChildRun RunWith(command, input, output, error) and
//       Outcome Run(actions, input = "", inputPosition = 0), Outcome holding the run, both
//       streams' contents and the input's position after it;
// and, after it, the cases of its own system: ExtraFeedSizes() and ExtraEndings().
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

TEST_P(RunChildTest, CollectsBothStreamsWholeAndInOrder) {
    const std::string output = PatternBytes(PatternStream::Output, kMiB);
    const std::string error = PatternBytes(PatternStream::Error, kMiB);
    // Whole: the child fills the output pipe many times over before it writes a byte of its
    // error, so each pass must take more than one transfer. Then chunks around the pipe's
    // size and an odd size that never lines up with a transfer.
    for (const std::size_t chunk : {kMiB, std::size_t{65536}, std::size_t{997}}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        const auto outcome = Run({"both=" + std::to_string(kMiB) + "/" + std::to_string(chunk)});
        EXPECT_EQ(outcome.run.exitCode, 0);
        EXPECT_EQ(FirstDifference(outcome.output, output), "none");
        EXPECT_EQ(FirstDifference(outcome.error, error), "none");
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

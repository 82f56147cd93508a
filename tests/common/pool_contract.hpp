// The pool of checks (core/check_pool.hpp) with real children: the runner called on several
// threads at once, as a folder check calls it. A platform's suite includes this file after
// runner_contract.hpp, with the same definitions and one more:
//   - kOwnHandlesAction: the helper's action that writes the handles (or descriptors) it
//     holds in a form that is the same for every child the runner starts;
//   - EndsWhatAStoppedChildStarted(): whether a stop ends what the child started, too.

struct PoolJob {
    std::vector<std::string> actions;
    std::string input;
};

// What a pool's runner keeps of a child's run.
struct PoolOutcome {
    ChildRun run;
    std::string output;
    std::string error;
};

using HelperPool = core::CheckPool<PoolJob, PoolOutcome>;
using RunFunction = std::function<ChildRun(const CommandLine&, ByteStream&, ByteStream&,
                                           ByteStream&, const ChildRunControl&)>;

// Runs each job's helper as the program runs a check (its streams in the program's stream
// memory), with the pool's stop predicate asked at every look; counts the runs in `running`
// and, in `ready`, those whose output has come to read "ready".
inline HelperPool::Runner HelperRunner(RunFunction run, RunningCount& running,
                                       std::atomic<int>* ready = nullptr) {
    return [run = std::move(run), &running, ready](const PoolJob& job,
                                                   const core::StopAsked& stopAsked) {
        ByteStream input(StreamMemory());
        input.WriteBuffer(job.input.data(), job.input.size());
        input.SetPosition(0);
        ByteStream output(StreamMemory());
        ByteStream error(StreamMemory());
        ChildRunControl control;
        bool toldReady = false;
        control.whileWaiting = [&] {
            if (ready != nullptr && !toldReady && Contents(output) == "ready") {
                toldReady = true;
                ++*ready;
            }
            return stopAsked();
        };
        running.Enter();
        PoolOutcome outcome;
        outcome.run = run(Helper(job.actions), input, output, error, control);
        running.Leave();
        outcome.output = Contents(output);
        outcome.error = Contents(error);
        return outcome;
    };
}

// Twice as many children as workers, each reading its own input to its end while the others
// start and end: every one is collected whole, and no more run at once than the pool has
// workers.
TEST_P(RunChildTest, APoolCollectsEveryChildWhole) {
    RunningCount running;
    constexpr unsigned kWorkers = 4;
    HelperPool pool(kWorkers, HelperRunner([&](auto&&... run) { return RunWith(run...); }, running),
                    {});
    constexpr int kChildren = 8;
    for (int child = 0; child < kChildren; ++child) {
        const std::string number = std::to_string(child);
        pool.Submit(number,
                    PoolJob{{"echo", "shout=child " + number, "sleep=100", "exit=" + number},
                            PatternBytes(PatternStream::Output, 30000 * child + 7)});
    }
    pool.Wait();
    const auto finished = pool.TakeFinished();
    ASSERT_EQ(finished.size(), static_cast<std::size_t>(kChildren));
    for (const auto& one : finished) {
        SCOPED_TRACE("child " + one.key);
        ASSERT_TRUE(one.result);
        EXPECT_TRUE(one.result->run.launched);
        EXPECT_FALSE(one.result->run.stopped);
        EXPECT_FALSE(one.result->run.waitFailed);
        EXPECT_EQ(one.result->run.exitCode, std::stoi(one.key));
        EXPECT_EQ(FirstDifference(one.result->output, one.job.input), "none");
        EXPECT_EQ(one.result->error, "child " + one.key);
    }
    EXPECT_LE(running.Most(), static_cast<int>(kWorkers));
}

// A stop ends every running child and what it started, at once (the bound only keeps a fault
// from passing as slowness), and hands back the children that had not started.
TEST_P(RunChildTest, StoppingAPoolEndsEveryChildItRunsAndWhatTheyStarted) {
    // Without a unit that holds a child's processes, what a stopped child started outlives it
    // (under Wine its console host too, holding the test's own output open).
    if (!EndsWhatAStoppedChildStarted())
        GTEST_SKIP() << "the child runs alone: what it starts is not ended with it";
    RunningCount running;
    std::atomic<int> ready{0};
    constexpr unsigned kWorkers = 4;
    HelperPool pool(kWorkers,
                    HelperRunner([&](auto&&... run) { return RunWith(run...); }, running, &ready),
                    {});
    for (int child = 0; child < 10; ++child) {
        pool.Submit(std::to_string(child),
                    PoolJob{{"grandchild=sleep", "say=ready", "sleep=forever"}, ""});
    }
    ASSERT_TRUE(WaitUntil([&] { return ready.load() == static_cast<int>(kWorkers); }));
    const auto stopAt = std::chrono::steady_clock::now();
    pool.Stop();
    pool.Wait();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(5));
    std::size_t notRun = 0;
    for (const auto& one : pool.TakeFinished()) {
        SCOPED_TRACE("child " + one.key);
        if (one.NotRun()) {
            ++notRun;
            continue;
        }
        ASSERT_TRUE(one.result);
        EXPECT_TRUE(one.result->run.stopped);
        EXPECT_EQ(one.result->run.exitCode, StoppedExitCode());
        EXPECT_EQ(one.result->output, "ready");
        ExpectWhatItStartedEnded(one.result->error);
    }
    EXPECT_EQ(notRun, 10 - kWorkers);
}

// A child started while others run gets none of their pipe ends: what it holds is what a
// child started alone holds.
TEST_P(RunChildTest, EachChildOfAPoolHoldsOnlyItsOwnHandles) {
    const std::string alone = Run({kOwnHandlesAction}).output;
    ASSERT_FALSE(alone.empty());
    RunningCount running;
    HelperPool pool(8, HelperRunner([&](auto&&... run) { return RunWith(run...); }, running), {});
    for (int child = 0; child < 16; ++child) {
        pool.Submit(std::to_string(child), PoolJob{{kOwnHandlesAction, "sleep=100"}, ""});
    }
    pool.Wait();
    for (const auto& one : pool.TakeFinished()) {
        ASSERT_TRUE(one.result) << one.key;
        EXPECT_EQ(one.result->output, alone) << "child " << one.key;
    }
}

// The pool of checks with runners that the tests script: how many run at once, what comes
// back, and how a stop, a destruction and a burst of submissions end.
#include "core/check_pool.hpp"

#include "../common/running_count.hpp"
#include "../common/wait_until.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::core {
namespace {

using testing::RunningCount;
using testing::WaitUntil;

TEST(CheckPoolTest, RunsAsManyJobsAtOnceAsItHasWorkersAndNoMore) {
    for (const unsigned workers : {1u, 2u, 4u, 7u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        RunningCount count;
        std::atomic<int> arrived{0};
        std::atomic<int> metTogether{0};
        const auto runner = [&](const int& job, const StopAsked&) {
            count.Enter();
            // The first jobs wait for one another: they can all arrive only if the pool runs
            // as many at once as it has workers.
            if (job < static_cast<int>(workers)) {
                ++arrived;
                if (WaitUntil([&] { return arrived.load() == static_cast<int>(workers); })) {
                    ++metTogether;
                }
            }
            count.Leave();
            return job * 2;
        };
        CheckPool<int, int> pool(workers, runner, {});
        constexpr int kJobs = 60;
        for (int job = 0; job < kJobs; ++job) {
            pool.Submit(std::to_string(job), job);
        }
        pool.Wait();
        EXPECT_EQ(metTogether.load(), static_cast<int>(workers));
        EXPECT_EQ(count.Most(), static_cast<int>(workers));
        std::set<std::string> keys;
        for (const auto& finished : pool.TakeFinished()) {
            ASSERT_TRUE(finished.result) << finished.key;
            EXPECT_EQ(*finished.result, finished.job * 2);
            EXPECT_EQ(finished.key, std::to_string(finished.job));
            keys.insert(finished.key);
        }
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(kJobs));
        EXPECT_TRUE(pool.Idle());
    }
}

// Many fast finishes wake the owner once until it takes them; the next finish wakes it again.
// A runner's exception comes back with its job, and the other jobs go on.
TEST(CheckPoolTest, HandsBackEveryResultWithItsJobAndNotifiesOnceUntilTaken) {
    std::atomic<int> notified{0};
    const auto square = [](const int& job, const StopAsked&) {
        if (job == 13) {
            throw std::runtime_error("unlucky");
        }
        return job * job;
    };
    {
        CheckPool<int, int> pool(4, square, [&] { ++notified; });
        constexpr int kJobs = 1000;
        for (int job = 0; job < kJobs; ++job) {
            pool.Submit(std::to_string(job), job);
        }
        pool.Wait();
        EXPECT_EQ(notified.load(), 1);
        const auto finished = pool.TakeFinished();
        ASSERT_EQ(finished.size(), static_cast<std::size_t>(kJobs));
        std::set<int> jobs;
        for (const auto& one : finished) {
            jobs.insert(one.job);
            EXPECT_FALSE(one.NotRun());
            if (one.job == 13) {
                EXPECT_FALSE(one.result);
                ASSERT_TRUE(one.error);
                EXPECT_THROW(std::rethrow_exception(one.error), std::runtime_error);
            } else {
                ASSERT_TRUE(one.result) << one.job;
                EXPECT_EQ(*one.result, one.job * one.job);
                EXPECT_FALSE(one.error);
            }
        }
        EXPECT_EQ(jobs.size(), static_cast<std::size_t>(kJobs));
    }

    notified = 0;
    CheckPool<int, int> pool(2, square, [&] { ++notified; });
    pool.Submit("a", 2);
    ASSERT_TRUE(WaitUntil([&] { return notified.load() == 1; }));
    EXPECT_EQ(pool.TakeFinished().size(), 1u);
    pool.Submit("b", 3);
    pool.Submit("c", 4);
    ASSERT_TRUE(WaitUntil([&] { return pool.Count().finished == 2; }));
    EXPECT_EQ(notified.load(), 2);
    EXPECT_EQ(pool.TakeFinished().size(), 2u);
    EXPECT_TRUE(pool.Idle());
}

// A job that polls its stop predicate until it says stop; "stopped" when it did.
std::string UntilStopped(const int&, const StopAsked& stopAsked) {
    return WaitUntil(stopAsked) ? "stopped" : "never stopped";
}

TEST(CheckPoolTest, StopEndsTheRunningJobsAndHandsBackTheRestAsNotRun) {
    std::atomic<int> notified{0};
    CheckPool<int, std::string> pool(3, UntilStopped, [&] { ++notified; });
    for (int job = 0; job < 10; ++job) {
        pool.Submit(std::to_string(job), job);
    }
    ASSERT_TRUE(WaitUntil([&] { return pool.Count().running == 3; }));
    pool.Stop();
    EXPECT_EQ(notified.load(), 1);
    // The jobs that had not started are back as not run as soon as Stop returns, in their
    // order; the running ones come as they end.
    std::vector<int> notRun;
    std::vector<int> stopped;
    const auto take = [&] {
        for (const auto& finished : pool.TakeFinished()) {
            if (finished.NotRun()) {
                notRun.push_back(finished.job);
                continue;
            }
            ASSERT_TRUE(finished.result);
            EXPECT_EQ(*finished.result, "stopped");
            stopped.push_back(finished.job);
        }
    };
    take();
    EXPECT_EQ(notRun, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    // One submitted after the stop is not run either.
    pool.Submit("late", 10);
    pool.Wait();
    take();
    EXPECT_EQ(notRun, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(pool.Idle());
}

TEST(CheckPoolTest, DestroyingThePoolStopsItsJobsAndJoinsItsWorkers) {
    std::atomic<int> inside{0};
    std::atomic<int> stopped{0};
    {
        CheckPool<int, int> pool(2,
                                 [&](const int&, const StopAsked& stopAsked) {
                                     ++inside;
                                     if (WaitUntil(stopAsked)) {
                                         ++stopped;
                                     }
                                     // Still at work a while after the stop: the destructor must
                                     // wait for it.
                                     std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                     --inside;
                                     return 0;
                                 },
                                 {});
        for (int job = 0; job < 5; ++job) {
            pool.Submit(std::to_string(job), job);
        }
        ASSERT_TRUE(WaitUntil([&] { return inside.load() == 2; }));
    }
    EXPECT_EQ(inside.load(), 0);
    EXPECT_EQ(stopped.load(), 2);
}

// A burst of submissions for one key that waits runs once, with the last job; a key whose job
// is running runs again after it, never beside it, though a worker is free.
TEST(CheckPoolTest, CoalescesWaitingJobsOfAKeyAndNeverRunsAKeyTwiceAtOnce) {
    std::mutex mutex;
    std::vector<std::string> log;
    // Jobs 1 and 100 hold their workers until they are let go.
    std::atomic<int> letGo{0};
    const auto note = [&](const std::string& what) {
        const std::lock_guard lock(mutex);
        log.push_back(what);
    };
    const auto logged = [&] {
        const std::lock_guard lock(mutex);
        return log;
    };
    const auto runner = [&](const int& job, const StopAsked&) {
        note("start " + std::to_string(job));
        if (job == 1 || job == 100) {
            WaitUntil([&] { return letGo.load() == job || letGo.load() == 101; });
        }
        note("end " + std::to_string(job));
        return job;
    };
    CheckPool<int, int> pool(2, runner, {});
    pool.Submit("a", 1);
    pool.Submit("c", 100);
    ASSERT_TRUE(WaitUntil([&] { return pool.Count().running == 2; }));
    pool.Submit("a", 2);
    pool.Submit("b", 20);
    pool.Submit("b", 21);
    pool.Submit("a", 3);
    pool.Submit("b", 22);
    EXPECT_EQ(pool.Count().waiting, 2u);
    // The worker set free passes over "a" and checks "b" in its last form.
    letGo = 100;
    ASSERT_TRUE(WaitUntil([&] { return pool.Count().finished == 2; }));
    const std::vector<std::string> beforeA = logged();
    EXPECT_EQ(std::vector(beforeA.begin() + 2, beforeA.end()),
              (std::vector<std::string>{"end 100", "start 22", "end 22"}));
    EXPECT_EQ(pool.Count().waiting, 1u);

    letGo = 101;
    pool.Wait();
    const std::vector<std::string> all = logged();
    EXPECT_EQ(std::vector(all.begin() + 5, all.end()),
              (std::vector<std::string>{"end 1", "start 3", "end 3"}));
    std::vector<std::string> finishedKeys;
    for (const auto& finished : pool.TakeFinished()) {
        finishedKeys.push_back(finished.key + std::to_string(finished.job));
    }
    EXPECT_EQ(finishedKeys, (std::vector<std::string>{"c100", "b22", "a1", "a3"}));
}

} // namespace
} // namespace vantrel::core

// Running many checks at once on worker threads, as many at a time as the pool has workers,
// with their results handed back to the thread that owns the pool.
//
// Each job has a key (a file's path). A job submitted for a key that is already waiting
// replaces the waiting one in its place: a burst of saves of one file ends in one check of
// its last state. A job for a key whose check is running waits until that check has ended, so
// that one key is never checked twice at once and its results come in the order of its jobs.
//
// The owner takes what has finished without waiting (TakeFinished). Whenever something
// finishes while nothing finished is waiting to be taken, the pool calls the owner's notifier,
// on the thread that finished it: a window posts itself a wake-up there and takes the results
// when the wake-up comes. Finishes that follow before the owner has taken them call it no more.
//
// Stop ends the pool's work: no job starts any more, the stop predicate of each running job
// returns true from then on, and every job that had not started is handed back as not run.
// It returns at once; Wait, and the destructor, join the workers.
#pragma once

#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::core {

// How many checks to run at once: one per processor the system reports, at least one.
unsigned ProcessorCount();

// What a running job polls: true once the pool has been stopped. Safe to call from any thread.
using StopAsked = std::function<bool()>;

namespace detail {

// The pool without the types of its jobs and results, which it holds as std::any.
class AnyCheckPool {
public:
    using Runner = std::function<std::any(const std::any& job, const StopAsked& stopAsked)>;

    struct Finished {
        std::string key;
        std::any job;
        std::optional<std::any> result; // empty: not run, or the runner raised (error)
        std::exception_ptr error;
    };

    struct Counts {
        std::size_t waiting = 0;  // submitted, not started
        std::size_t running = 0;  // started, not finished
        std::size_t finished = 0; // finished (or not run), not yet taken
    };

    AnyCheckPool(unsigned workers, Runner runner, std::function<void()> notifier);
    ~AnyCheckPool();
    AnyCheckPool(const AnyCheckPool&) = delete;
    AnyCheckPool& operator=(const AnyCheckPool&) = delete;

    void Submit(std::string key, std::any job);
    std::vector<Finished> TakeFinished();
    Counts Count() const;
    void Stop();
    void Wait();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace detail

// `Job` and `Result` must be copyable (they are held as std::any) and are moved where they can
// be. `runner(job, stopAsked)` runs one job on a worker thread and returns what the owner
// keeps of it: keep it small (a summary, not a check's whole output), as results wait in
// memory until they are taken. It must poll `stopAsked` and end soon once it returns true.
// An exception it raises is handed back with the job. `notifier` is called on a worker thread
// (or on the thread that calls Submit or Stop): it must not wait for the owner's thread, which
// may be waiting for the pool.
template <typename Job, typename Result> class CheckPool {
public:
    using Runner = std::function<Result(const Job& job, const StopAsked& stopAsked)>;

    struct Finished {
        std::string key;
        Job job;
        std::optional<Result> result; // empty: not run, or the runner raised (error)
        std::exception_ptr error;

        bool NotRun() const { return !result && !error; }
    };

    using Counts = detail::AnyCheckPool::Counts;

    // `workers` checks at a time (at least one), for example ProcessorCount().
    CheckPool(unsigned workers, Runner runner, std::function<void()> notifier)
        : pool_(workers, Erased(std::move(runner)), std::move(notifier)) {}

    // Queues `job` for `key`, or replaces the job waiting for that key. After Stop or Wait it
    // is handed back as not run at once.
    void Submit(std::string key, Job job) { pool_.Submit(std::move(key), std::move(job)); }

    // What has finished since the last call, in the order it finished; never waits.
    std::vector<Finished> TakeFinished() {
        std::vector<Finished> taken;
        for (detail::AnyCheckPool::Finished& finished : pool_.TakeFinished()) {
            std::optional<Result> result;
            if (finished.result) {
                result = std::any_cast<Result>(std::move(*finished.result));
            }
            taken.push_back(Finished{std::move(finished.key),
                                     std::any_cast<Job>(std::move(finished.job)), std::move(result),
                                     std::move(finished.error)});
        }
        return taken;
    }

    Counts Count() const { return pool_.Count(); }

    // True once every job submitted has finished and been taken.
    bool Idle() const {
        const Counts counts = Count();
        return counts.waiting == 0 && counts.running == 0 && counts.finished == 0;
    }

    // Starts no job any more, asks the running ones to stop and hands back those that had not
    // started as not run. Does not wait for the running ones.
    void Stop() { pool_.Stop(); }

    // Lets the jobs submitted run to their end (after Stop: only the running ones), then ends
    // the workers. The pool takes no job afterwards. Blocks: not for a window's thread while
    // checks run.
    void Wait() { pool_.Wait(); }

    // Stops the pool and joins its workers.
    ~CheckPool() = default;

private:
    static detail::AnyCheckPool::Runner Erased(Runner runner) {
        return [run = std::move(runner)](const std::any& job, const StopAsked& stopAsked) {
            return std::any(run(std::any_cast<const Job&>(job), stopAsked));
        };
    }

    detail::AnyCheckPool pool_;
};

} // namespace vantrel::core

#include "core/check_pool.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vantrel::core {

unsigned ProcessorCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace detail {

struct AnyCheckPool::State {
    struct Waiting {
        std::string key;
        std::any job;
    };
    using WaitingList = std::list<Waiting>;

    State(Runner run, std::function<void()> notify)
        : runner(std::move(run)), notifier(std::move(notify)) {}

    void Work();
    // The first waiting job whose key has no check running; waiting.end() when none.
    WaitingList::iterator FirstStartable();
    // Hands `done` over to the owner; whether the owner is to be notified.
    bool AddFinished(Finished done);
    void Notify() {
        if (notifier) {
            notifier();
        }
    }

    const Runner runner;
    const std::function<void()> notifier;
    // Read without the lock by the running jobs' stop predicates.
    std::atomic<bool> stopped{false};
    const StopAsked stopAsked = [this] { return stopped.load(); };

    mutable std::mutex mutex;
    // A job can start, or the workers are to end.
    std::condition_variable workToDo;
    WaitingList waiting;
    std::unordered_map<std::string, WaitingList::iterator> waitingByKey;
    std::unordered_set<std::string> runningKeys;
    std::vector<Finished> finished;
    // Wait was called: each worker ends once nothing is left for it to start.
    bool closing = false;
    // The notifier was called and the owner has not taken what finished since.
    bool wakePending = false;
    std::vector<std::thread> workers;
};

AnyCheckPool::State::WaitingList::iterator AnyCheckPool::State::FirstStartable() {
    return std::find_if(waiting.begin(), waiting.end(),
                        [this](const Waiting& job) { return !runningKeys.contains(job.key); });
}

bool AnyCheckPool::State::AddFinished(Finished done) {
    finished.push_back(std::move(done));
    return !std::exchange(wakePending, true);
}

void AnyCheckPool::State::Work() {
    std::unique_lock lock(mutex);
    for (;;) {
        WaitingList::iterator next = waiting.end();
        workToDo.wait(lock, [&] {
            if (stopped) {
                return true;
            }
            next = FirstStartable();
            return next != waiting.end() || (closing && waiting.empty());
        });
        if (stopped || next == waiting.end()) {
            return;
        }
        Finished done{std::move(next->key), std::move(next->job), std::nullopt, nullptr};
        waitingByKey.erase(done.key);
        waiting.erase(next);
        runningKeys.insert(done.key);
        if (closing && waiting.empty()) {
            workToDo.notify_all(); // the idle workers can end
        }
        lock.unlock();
        try {
            done.result = runner(done.job, stopAsked);
        } catch (...) {
            done.error = std::current_exception();
        }
        lock.lock();
        runningKeys.erase(done.key);
        // A job waiting for the same key is taken by this worker's next round.
        if (AddFinished(std::move(done))) {
            lock.unlock();
            Notify();
            lock.lock();
        }
    }
}

AnyCheckPool::AnyCheckPool(unsigned workers, Runner runner, std::function<void()> notifier)
    : state_(std::make_unique<State>(std::move(runner), std::move(notifier))) {
    try {
        for (unsigned i = 0; i < std::max(workers, 1u); ++i) {
            state_->workers.emplace_back([state = state_.get()] { state->Work(); });
        }
    } catch (...) {
        Stop();
        Wait();
        throw;
    }
}

AnyCheckPool::~AnyCheckPool() {
    Stop();
    Wait();
}

void AnyCheckPool::Submit(std::string key, std::any job) {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (state.stopped || state.closing) {
        if (state.AddFinished(Finished{std::move(key), std::move(job), std::nullopt, nullptr})) {
            lock.unlock();
            state.Notify();
        }
        return;
    }
    if (const auto waiting = state.waitingByKey.find(key); waiting != state.waitingByKey.end()) {
        waiting->second->job = std::move(job);
        return;
    }
    state.waiting.push_back(State::Waiting{key, std::move(job)});
    state.waitingByKey.emplace(std::move(key), std::prev(state.waiting.end()));
    state.workToDo.notify_one();
}

std::vector<AnyCheckPool::Finished> AnyCheckPool::TakeFinished() {
    const std::lock_guard lock(state_->mutex);
    state_->wakePending = false;
    return std::exchange(state_->finished, {});
}

AnyCheckPool::Counts AnyCheckPool::Count() const {
    const std::lock_guard lock(state_->mutex);
    return Counts{state_->waiting.size(), state_->runningKeys.size(), state_->finished.size()};
}

void AnyCheckPool::Stop() {
    State& state = *state_;
    std::unique_lock lock(state.mutex);
    if (state.stopped) {
        return;
    }
    state.stopped = true;
    bool notify = false;
    for (State::Waiting& job : state.waiting) {
        notify |= state.AddFinished(
            Finished{std::move(job.key), std::move(job.job), std::nullopt, nullptr});
    }
    state.waiting.clear();
    state.waitingByKey.clear();
    state.workToDo.notify_all();
    lock.unlock();
    if (notify) {
        state.Notify();
    }
}

void AnyCheckPool::Wait() {
    State& state = *state_;
    {
        const std::lock_guard lock(state.mutex);
        state.closing = true;
    }
    state.workToDo.notify_all();
    for (std::thread& worker : state.workers) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

} // namespace detail

} // namespace vantrel::core

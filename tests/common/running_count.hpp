// How many of something run at once, and the most that ever did, counted from many threads.
#pragma once

#include <atomic>

namespace vantrel::testing {

class RunningCount {
public:
    void Enter() {
        const int now = ++running_;
        int most = most_.load();
        while (now > most && !most_.compare_exchange_weak(most, now)) {
        }
    }
    void Leave() { --running_; }
    int Most() const { return most_.load(); }

private:
    std::atomic<int> running_{0};
    std::atomic<int> most_{0};
};

} // namespace vantrel::testing

// Waiting, in a test, for what other threads or processes bring about.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace vantrel::testing {

// Whether `probe` holds, asked every millisecond until it does or `limit` has passed. The
// limit only keeps a failing test from hanging.
inline bool WaitUntil(const std::function<bool()>& probe,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!probe()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vantrel::testing

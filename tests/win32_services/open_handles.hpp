// Counting the handles a process holds, for the runner's tests and its child helper.
#pragma once

#include <windows.h>

#include <cstddef>

namespace vantrel::testing {

// The handles this process holds. Wine's GetProcessHandleCount reports 0 whatever is open,
// so the handle table is probed instead: every value that GetHandleInformation accepts is an
// open handle. Handle values are multiples of 4 and, in a process this small, far below the
// probed range; an inherited handle keeps the value it has in the parent, as small.
inline std::size_t CountOpenHandles() {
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

} // namespace vantrel::testing

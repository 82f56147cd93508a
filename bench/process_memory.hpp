// This process's memory as the system counts it, for the memory benchmarks.
#pragma once

#include <fstream>
#include <string>

namespace vantrel::bench {

// A "Vm...:   N kB" line of /proc/self/status, in bytes; -1 when there is none.
inline long long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::stoll(line.substr(key.size() + 1)) * 1024;
        }
    }
    return -1;
}

// Sets the peak resident set back to the current one; false where the system does not allow it.
inline bool ResetPeak() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return static_cast<bool>(clearRefs);
}

} // namespace vantrel::bench

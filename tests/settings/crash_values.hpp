// The settings file that the crash test's writer keeps rewriting: two complete forms of it.
#pragma once

#include <string>

namespace vantrel::testing {

inline const std::string kCrashSection = "start";
inline const std::string kCrashKey = "option";

// The two values the writer stores in turn: large, so that a store takes a while.
inline std::string CrashValue(int which) {
    return std::string(2000, which == 0 ? 'A' : 'B');
}

// The whole file holding value `which`: the key, then a long section that every store must
// carry over intact.
inline std::string CrashFile(int which) {
    std::string file = "[" + kCrashSection + "]\r\n" + kCrashKey + "=" + CrashValue(which) +
                       "\r\n; the rest must survive every kill\r\n\r\n[padding]\r\n";
    for (int i = 0; i < 1000; ++i) {
        file += "line" + std::to_string(i) + "=" +
                std::string(60, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    return file;
}

} // namespace vantrel::testing

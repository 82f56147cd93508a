// The crash test's writer: stores the two crash values in turn with WriteIniString, without
// end, until it is killed.
//   vantrel_settings_writer BASE_PATH FIRST [named]
// BASE_PATH is the settings file's path without ".ini"; FIRST (0 or 1) the value stored
// first; "named" makes the writer stand for a system whose file systems make no unnamed
// files, so that every store writes a named temporary. After the first store it writes "r"
// to its standard output.
#include "ToolUnit.hpp"

#include "crash_values.hpp"
#include "no_unnamed_files.hpp"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string_view(argv[3]) != "named")) {
        return 2;
    }
    if (argc == 4) {
        vantrel::testing::RefuseUnnamedFiles();
    }
    const std::string base = argv[1];
    int which = std::atoi(argv[2]) == 0 ? 0 : 1;
    const std::string values[2] = {vantrel::testing::CrashValue(0),
                                   vantrel::testing::CrashValue(1)};
    try {
        WriteIniString(base, vantrel::testing::kCrashSection, vantrel::testing::kCrashKey,
                       values[which]);
        if (::write(STDOUT_FILENO, "r", 1) != 1) {
            return 1;
        }
        for (;;) {
            which = 1 - which;
            WriteIniString(base, vantrel::testing::kCrashSection, vantrel::testing::kCrashKey,
                           values[which]);
        }
    } catch (const std::exception&) {
        return 1;
    }
}

// A program for the shell tests to start. It writes to standard output, each followed by a
// NUL byte: the path of its own file as it finds it, the settings base path the main window
// would make from that, and then every argument it was given, argument 0 first.
#include "core/paths.hpp"
#include "platform/paths.hpp"
#include "platform/program_file.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string self = vantrel::platform::ProgramFilePath();
    std::string output = self + '\0' + vantrel::platform::FolderOfPath(self) + "Vantrel" + '\0';
    for (int i = 0; i < argc; ++i) {
        output += std::string(argv[i]) + '\0';
    }
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size() ? 0 : 1;
}

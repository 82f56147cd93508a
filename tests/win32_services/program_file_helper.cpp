// Writes the path that ProgramFilePath gives, in UTF-8, to its standard output.
#include "platform/program_file.hpp"

#include <cstdio>
#include <string>

int main() {
    const std::string path = vantrel::platform::ProgramFilePath();
    return std::fwrite(path.data(), 1, path.size(), stdout) == path.size() ? 0 : 1;
}

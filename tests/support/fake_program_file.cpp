/*
 * Answers ProgramFilePath() with a string that tests change through a reference, empty until one
 * sets it.
 */
#include "fake_program_file.hpp"

#include "platform/program_file.hpp"

namespace vantrel::testing {

std::string& FakeProgramFile() {
    static std::string path;
    return path;
}

} // namespace vantrel::testing

namespace vantrel::platform {

std::string ProgramFilePath() {
    return testing::FakeProgramFile();
}

} // namespace vantrel::platform

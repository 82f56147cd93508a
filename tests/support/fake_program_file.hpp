// Where the tests tell the program its own file lies.
#pragma once

#include <string>

namespace vantrel::testing {

// The path ProgramFilePath() reports; tests point it into a scratch folder, so that the
// settings file the window keeps beside the program lands there.
std::string& FakeProgramFile();

} // namespace vantrel::testing

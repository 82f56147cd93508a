// Running a POSIX command line through sh in a test.
#pragma once

#include <string>

namespace vantrel::core::testing {

// What `sh -c '<line>'` writes on both its outputs; its exit status is not kept. `line` is
// handed over in single quotes (core::PosixShellWord), so it reaches sh as it stands.
std::string ShOutput(const std::string& line);

} // namespace vantrel::core::testing

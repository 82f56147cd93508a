// Starting a program without a system: the arguments are recorded, and the answer is the one
// the test set.
#include "platform/headless/headless.hpp"
#include "platform/program_start.hpp"

namespace vantrel::platform {

std::optional<std::string> StartProgram(const std::vector<std::string>& arguments) {
    headless::State& state = headless::GetState();
    state.startedPrograms.push_back(arguments);
    return state.startFailure;
}

} // namespace vantrel::platform

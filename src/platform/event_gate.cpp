// The gate every outside event enters the program through.
#include "platform/event_gate.hpp"

#include <exception>

namespace vantrel::platform {

namespace {
// A local static is built on first use, so the global application object can set its reporter
// during static initialisation, whichever source file is initialised first.
std::function<void(const std::exception&)>& Reporter() {
    static std::function<void(const std::exception&)> reporter;
    return reporter;
}
} // namespace

void SetEventErrorReporter(std::function<void(const std::exception&)> reporter) {
    Reporter() = std::move(reporter);
}

void EnterProgram(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        const auto& reporter = Reporter();
        // The bare throw passes on the same exception object, so its dynamic type survives.
        if (!reporter)
            throw;
        reporter(error);
    }
}

} // namespace vantrel::platform

// A program that runs one check, for the tests of what becomes of a check when the program
// running it ends. Usage: check_program ENDING PROGRAM [ARGUMENT...]
//
// It runs PROGRAM with RunChild. Once the check has written "ready" on standard output, it
// writes what the check wrote on standard error so far, then "ready\n", on its own standard
// output, and then, as ENDING says:
//   exit     ends with std::exit while the check runs (an orderly end that does not unwind);
//   wait     lets the check run on, until a signal ends this program;
//   catch    lets the check run on until SIGTERM, SIGINT or SIGHUP comes: a handler takes it
//            and the check is stopped, after which the program returns from main.
#include "platform/process.hpp"

#include "core/byte_stream.hpp"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

volatile sig_atomic_t g_signalled = 0;

void OnSignal(int) {
    g_signalled = 1;
}

void WriteOut(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(1, text.data() + done, text.size() - done);
        if (written <= 0) {
            std::_Exit(3);
        }
        done += static_cast<std::size_t>(written);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    const std::string_view ending = argv[1];
    // Whatever the test was started with, the ends it sends are the system's default or ours.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = ending == "catch" ? OnSignal : SIG_DFL;
        sigaction(signal, &action, nullptr);
    }
    vantrel::core::CommandLine command{"", std::vector<std::string>(argv + 2, argv + argc)};
    vantrel::core::ByteStream input;
    vantrel::core::ByteStream output;
    vantrel::core::ByteStream error;
    bool told = false;
    vantrel::platform::ChildRunControl control;
    control.whileWaiting = [&] {
        if (!told && std::string_view(output.Data(), output.Size()) == "ready") {
            told = true;
            WriteOut(std::string(error.Data(), error.Size()) + "ready\n");
            if (ending == "exit") {
                std::exit(0);
            }
        }
        return g_signalled != 0;
    };
    const vantrel::platform::ChildRun run =
        vantrel::platform::RunChild(command, input, output, error, control);
    return run.stopped ? 0 : 1;
}

// The program's entry.
#include "Vantrel.hpp"
#include "platform/program_arguments.hpp"

// What RunVantrel returns becomes the exit status of the process.
int main(int argc, char** argv) {
    return RunVantrel(vantrel::platform::ProgramArguments(argc, argv));
}

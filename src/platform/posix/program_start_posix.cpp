// Starting a program on Linux with posix_spawnp, which reports a failed exec as its result.
//
// The program is left to run on its own: it leads a process group of its own, so that a
// signal meant for this program's group (Ctrl+C in the terminal it was started from) or for
// a check's group does not reach it; it reads from /dev/null and gets no descriptor of this
// program above 2. A thread of its own waits for its end, so that it leaves no zombie
// behind, and the window is never held up by it.
#include "platform/program_start.hpp"

#include "platform/posix/spawn_parts.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace vantrel::platform {

namespace {

std::string ReasonOf(int error) {
    char buffer[256];
    // GNU strerror_r gives the text, which may or may not be in the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

// A new group; no signal blocked; SIGPIPE at its default action even when this program
// ignores it (handlers are reset by exec anyway, and other ignored signals stay ignored, as a
// shell leaves them).
int SetUp(posix::SpawnAttributes& attributes) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    if (const int error = ::posix_spawnattr_setflags(attributes.Get(), POSIX_SPAWN_SETPGROUP |
                                                                           POSIX_SPAWN_SETSIGMASK |
                                                                           POSIX_SPAWN_SETSIGDEF))
        return error;
    if (const int error = ::posix_spawnattr_setpgroup(attributes.Get(), 0))
        return error;
    if (const int error = ::posix_spawnattr_setsigmask(attributes.Get(), &none))
        return error;
    return ::posix_spawnattr_setsigdefault(attributes.Get(), &defaults);
}

// Input from /dev/null; every descriptor above 2 closed, also one a library opened without
// FD_CLOEXEC.
int SetUp(posix::SpawnFileActions& actions) {
    if (const int error =
            ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0))
        return error;
    return ::posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3);
}

void ReapWhenItEnds(pid_t pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the program still runs; it stays a zombie once it ends.
    }
}

} // namespace

std::optional<std::string> StartProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return ReasonOf(EINVAL);
    std::vector<char*> argv = posix::ArgumentVector(arguments);

    posix::SpawnAttributes attributes;
    posix::SpawnFileActions actions;
    if (const int error = SetUp(attributes))
        return ReasonOf(error);
    if (const int error = SetUp(actions))
        return ReasonOf(error);
    pid_t pid = -1;
    if (const int error =
            ::posix_spawnp(&pid, argv[0], actions.Get(), attributes.Get(), argv.data(), environ))
        return ReasonOf(error);
    ReapWhenItEnds(pid);
    return std::nullopt;
}

} // namespace vantrel::platform

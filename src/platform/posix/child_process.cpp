// Starting a child with vfork and exec (exec_child.hpp), with every signal of this program
// blocked meanwhile.
#include "platform/posix/child_process.hpp"
#include "platform/posix/exec_child.hpp"
#include "platform/posix/spawn_parts.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace vantrel::platform::posix {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        // The kill comes first because Wait blocks until the child ends. Until it is reaped, its
        // id cannot pass to another process, so the signal cannot hit a stranger's group.
        SignalGroup(SIGKILL);
        Wait();
    }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        if (pid_ > 0) {
            SignalGroup(SIGKILL);
            Wait();
        }
        // The source is left with -1, so only one object ever kills and reaps this child.
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

ChildProcess ChildProcess::Spawn(const std::vector<std::string>& arguments, int input, int output,
                                 int error) {
    if (arguments.empty()) {
        return ChildProcess();
    }
    std::vector<char*> argv = ArgumentVector(arguments);

    // The child compares this id with getppid() and exits if its parent has already gone.
    ExecRequest request{argv.data(), input, output, error, ::getpid(), false};
    pid_t pid;
    {
        const AllSignalsBlocked blocked;
        pid = VforkExec(request);
    }
    return pid > 0 ? ChildProcess(pid) : ChildProcess();
}

void ChildProcess::SignalGroup(int signal) const {
    if (pid_ > 0) {
        ::killpg(pid_, signal);
    }
}

std::optional<int> WaitForChild(pid_t pid) {
    // waitpid would take -1 as any child and 0 as any in the caller's group, and so reap one that
    // belongs to another owner.
    if (pid <= 0) {
        return std::nullopt;
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        return std::nullopt;
    }
    return status;
}

std::optional<int> ChildProcess::Wait() {
    // Cleared before the wait, so a second call gets -1 and returns nothing at once.
    return WaitForChild(std::exchange(pid_, -1));
}

} // namespace vantrel::platform::posix

#include "platform/posix/check_process.hpp"

#include "platform/posix/check_guard.hpp"
#include "platform/posix/child_process.hpp"
#include "platform/posix/raw_calls.hpp"
#include "platform/posix/spawn_parts.hpp"
#include "platform/posix/unique_fd.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace vantrel::platform::posix {

CheckProcess::~CheckProcess() {
    EndAndWait();
}

CheckProcess::CheckProcess(CheckProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

CheckProcess& CheckProcess::operator=(CheckProcess&& other) noexcept {
    if (this != &other) {
        EndAndWait();
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

void CheckProcess::EndAndWait() {
    if (pid_ > 0) {
        EndNow();
        Wait();
    }
}

CheckProcess CheckProcess::Start(const std::vector<std::string>& arguments, int input, int output,
                                 int error, int stopGraceMilliseconds,
                                 const std::string& workingFolder) {
    if (arguments.empty()) {
        return CheckProcess();
    }
    std::vector<char*> argv = ArgumentVector(arguments);
    int reportFds[2];
    if (::pipe2(reportFds, O_CLOEXEC) != 0) {
        return CheckProcess();
    }
    UniqueFd reportRead(reportFds[0]);
    // Above 2, as the guard wants every descriptor it is handed.
    UniqueFd reportWrite(reportFds[1] > 2 ? reportFds[1]
                                          : ::fcntl(reportFds[1], F_DUPFD_CLOEXEC, 3));
    if (reportFds[1] <= 2) {
        ::close(reportFds[1]);
    }
    if (!reportWrite) {
        return CheckProcess();
    }

    GuardRequest request{ExecRequest{argv.data(), input, output, error, 0, false},
                         reportWrite.Get(), ::getpid(), stopGraceMilliseconds};
    if (!workingFolder.empty())
        request.exec.workingFolder = workingFolder.c_str();
    pid_t pid;
    {
        // The guard starts with every signal blocked, so that no handler of this program
        // ever runs in it.
        const AllSignalsBlocked blocked;
        pid = raw::Fork();
        if (pid == 0) {
            RunCheckGuard(request);
        }
    }
    reportWrite.Reset();
    if (pid < 0) {
        return CheckProcess();
    }
    CheckProcess guard(pid);
    // The guard writes an error number when the program could not be started, and closes the
    // pipe without a byte once it runs.
    int startError = 0;
    ssize_t got;
    do {
        got = ::read(reportRead.Get(), &startError, sizeof startError);
    } while (got < 0 && errno == EINTR);
    if (got != 0) {
        guard.Wait();
        return CheckProcess();
    }
    return guard;
}

void CheckProcess::Stop() const {
    if (pid_ > 0) {
        ::kill(pid_, kGuardStopSignal);
    }
}

void CheckProcess::EndNow() const {
    if (pid_ > 0) {
        ::kill(pid_, kGuardEndSignal);
    }
}

std::optional<int> CheckProcess::Wait() {
    return WaitForChild(std::exchange(pid_, -1));
}

} // namespace vantrel::platform::posix

// Starting a child with vfork and exec. posix_spawn would do for the descriptors and signals,
// but it cannot ask for the parent-death signal: a child that waits for ever (a script named
// by a FIFO, a BEGIN block that sleeps) must not outlive this program when it is killed.
#include "platform/posix/child_process.hpp"
#include "platform/posix/spawn_parts.hpp"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <utility>

extern char** environ;

namespace vantrel::platform::posix {

namespace {

// Every signal blocked for as long as the object lives, so that no handler of this program
// runs in the vforked child, which shares its memory until it has called exec.
class AllSignalsBlocked {
public:
    AllSignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~AllSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

struct ExecRequest {
    char* const* argv;
    int input;
    int output;
    int error;
    pid_t parent;
    int execError; // set by the child when exec failed; the parent reads it once vfork returns
};

// What the vforked child does before exec: only system calls, no allocation, no lock.
[[noreturn]] __attribute__((noinline)) void BecomeChild(ExecRequest* request) {
    // Handlers of this program make no sense in the new program; an ignored SIGPIPE would
    // carry over and change how the child meets a closed pipe.
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) {
            continue;
        }
        if (current.sa_handler != SIG_DFL && (current.sa_handler != SIG_IGN || signal == SIGPIPE)) {
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            ::sigaction(signal, &standard, nullptr);
        }
    }
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone between vfork and prctl: then no signal would ever come.
    if (::getppid() != request->parent) {
        ::_exit(127);
    }
    // The pipe ends are above 2 (the runner sees to it), so no copy lands on another.
    if (::dup2(request->input, 0) < 0 || ::dup2(request->output, 1) < 0 ||
        ::dup2(request->error, 2) < 0) {
        request->execError = errno;
        ::_exit(127);
    }
    // Every descriptor of this program is closed on exec already; this also closes one opened
    // elsewhere without that flag.
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvpe(request->argv[0], request->argv, environ);
    request->execError = errno != 0 ? errno : ENOEXEC;
    ::_exit(127);
}

} // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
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

    ExecRequest request{argv.data(), input, output, error, ::getpid(), 0};
    pid_t pid;
    {
        const AllSignalsBlocked blocked;
        // The parent goes on once the child has called exec or ended, so a failed exec is
        // known (execError) before vfork returns.
        pid = ::vfork();
        if (pid == 0) {
            BecomeChild(&request);
        }
    }
    if (pid < 0) {
        return ChildProcess();
    }
    ChildProcess child(pid);
    if (request.execError != 0) {
        child.Wait(); // reaps the short-lived process, so that nothing is left behind
        return ChildProcess();
    }
    return child;
}

void ChildProcess::SignalGroup(int signal) const {
    if (pid_ > 0) {
        ::killpg(pid_, signal);
    }
}

std::optional<int> ChildProcess::Wait() {
    const pid_t pid = std::exchange(pid_, -1);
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

} // namespace vantrel::platform::posix

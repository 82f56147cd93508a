// posix_spawn would do for the descriptors and signals, but it cannot ask for the parent-death
// signal: a child that waits for ever (a script named by a FIFO, a BEGIN block that sleeps)
// must not outlive its parent when that is killed.
#include "platform/posix/exec_child.hpp"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace vantrel::platform::posix {

namespace {

// What the vforked child does before exec: only system calls, no allocation, no lock.
[[noreturn]] __attribute__((noinline)) void BecomeChild(ExecRequest* request) {
    // Handlers of the parent make no sense in the new program; an ignored SIGPIPE would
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
    if (request->childSignalIgnored) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGCHLD, &ignore, nullptr);
    }
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have gone between vfork and prctl: then no signal would ever come.
    if (::getppid() != request->parent) {
        ::_exit(127);
    }
    // The pipe ends are above 2, so no copy lands on another.
    if (::dup2(request->input, 0) < 0 || ::dup2(request->output, 1) < 0 ||
        ::dup2(request->error, 2) < 0) {
        request->execError = errno;
        ::_exit(127);
    }
    if (request->workingFolder != nullptr && ::chdir(request->workingFolder) != 0) {
        request->execError = errno;
        ::_exit(127);
    }
    // Every descriptor of the parent is closed on exec already, or ought to be; this also
    // closes one opened elsewhere without that flag.
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvpe(request->argv[0], request->argv, environ);
    request->execError = errno != 0 ? errno : ENOEXEC;
    ::_exit(127);
}

} // namespace

pid_t VforkExec(ExecRequest& request) {
    request.execError = 0;
    // The parent goes on once the child has called exec or ended, so a failed exec is known
    // (execError) before vfork returns.
    const pid_t pid = ::vfork();
    if (pid == 0) {
        BecomeChild(&request);
    }
    if (pid > 0 && request.execError != 0) {
        // Reaps the short-lived process, so that nothing is left behind.
        int status;
        while (::syscall(SYS_wait4, pid, &status, 0, nullptr) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

} // namespace vantrel::platform::posix

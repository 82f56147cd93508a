// posix_spawn would do for the descriptors and signals, but it cannot ask for the parent-death
// signal: a child that waits for ever (a script named by a FIFO, a BEGIN block that sleeps)
// must not outlive its parent when that is killed.
#include "platform/posix/exec_child.hpp"

#include "platform/posix/raw_calls.hpp"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

extern char** environ;

namespace vantrel::platform::posix {

namespace {

// The hexadecimal mask after `name` at the start of a line of a /proc status text; false when
// no line starts with it.
bool StatusMask(const char* text, const char* end, const char* name, std::uint64_t& mask) {
    for (const char* line = text; line < end;) {
        const char* at = line;
        const char* wanted = name;
        while (*wanted != '\0' && at < end && *at == *wanted) {
            ++at;
            ++wanted;
        }
        if (*wanted == '\0') {
            while (at < end && (*at == '\t' || *at == ' ')) {
                ++at;
            }
            mask = 0;
            for (; at < end; ++at) {
                const char c = *at;
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                         : -1;
                if (digit < 0) {
                    break;
                }
                mask = mask << 4 | static_cast<std::uint64_t>(digit);
            }
            return true;
        }
        while (line < end && *line != '\n') {
            ++line;
        }
        ++line;
    }
    return false;
}

// The signals that have a handler, and whether SIGPIPE is ignored, as the kernel lists them
// for this thread: three calls instead of one for each of the 64 signals. False when the list
// cannot be read (no /proc).
bool ReadSignalDispositions(std::uint64_t& caught, bool& pipeIgnored) {
    const int fd = raw::Open("/proc/thread-self/status", O_RDONLY);
    if (fd < 0) {
        return false;
    }
    char text[4096];
    std::size_t size = 0;
    for (;;) {
        const ssize_t got = raw::Read(fd, text + size, sizeof text - size);
        if (got <= 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    raw::Close(fd);
    const char* const end = text + size;
    std::uint64_t ignored = 0;
    if (!StatusMask(text, end, "SigCgt:", caught) || !StatusMask(text, end, "SigIgn:", ignored)) {
        return false;
    }
    pipeIgnored = (ignored >> (SIGPIPE - 1) & 1) != 0;
    return true;
}

void SetDefaultAction(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
}

// What the vforked child does before exec: only system calls, no allocation, no lock.
[[noreturn]] __attribute__((noinline)) void BecomeChild(ExecRequest* request) {
    // Handlers of the parent make no sense in the new program, and one must not run in this
    // child between the unblocking below and exec; an ignored SIGPIPE would carry over and
    // change how the child meets a closed pipe.
    std::uint64_t caught = 0;
    bool pipeIgnored = false;
    if (ReadSignalDispositions(caught, pipeIgnored)) {
        for (int signal = 1; signal <= 64 && signal < NSIG; ++signal) {
            if ((caught >> (signal - 1) & 1) != 0 || (signal == SIGPIPE && pipeIgnored)) {
                SetDefaultAction(signal);
            }
        }
    } else {
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0) {
                continue;
            }
            if (current.sa_handler != SIG_DFL &&
                (current.sa_handler != SIG_IGN || signal == SIGPIPE)) {
                SetDefaultAction(signal);
            }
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
    if (request->processors != nullptr) {
        raw::Call(SYS_sched_setaffinity, 0, sizeof(cpu_set_t), raw::Arg(request->processors));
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

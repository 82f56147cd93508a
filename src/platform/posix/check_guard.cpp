#include "platform/posix/check_guard.hpp"

#include "platform/posix/process_tree.hpp"
#include "platform/posix/raw_calls.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>

namespace vantrel::platform::posix {

namespace {

// After an end that kills, how often the guard looks again for processes that came to it
// without a signal: an orphan of a process killed while it forked.
constexpr long kRescanNanoseconds = 10'000'000;

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 255;
}

long long NanosecondsOf(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

timespec TimespecOf(long long nanoseconds) {
    return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                    static_cast<long>(nanoseconds % 1'000'000'000)};
}

// Keeps the report and the pipe ends and closes every other descriptor of the program: the
// guard must not hold the program's end of the input pipe, which would keep the check's
// program from ever reading its end, nor anything else of the program's; nor its standard
// descriptors, as a reader of the program's output waits for its end, which must not wait
// for the guard. The ranges between the four are closed, so that they keep their numbers,
// unless one of them is a standard descriptor (this program was started without one), which
// the check's program's would overwrite: then they are moved above those first. Returns 0, or
// the error number of the call that failed.
int KeepOnlyOwnDescriptors(GuardRequest& request) {
    int* const wanted[] = {&request.report, &request.exec.input, &request.exec.output,
                           &request.exec.error};
    for (int* const fd : wanted) {
        if (*fd <= 2) {
            for (int* const moved : wanted) {
                const long high = raw::Call(SYS_fcntl, *moved, F_DUPFD_CLOEXEC, 3);
                if (high < 0) {
                    return static_cast<int>(-high);
                }
                *moved = static_cast<int>(high);
            }
            break;
        }
    }
    int kept[] = {request.report, request.exec.input, request.exec.output, request.exec.error};
    // Four distinct numbers, in order.
    for (int i = 1; i < 4; ++i) {
        for (int j = i; j > 0 && kept[j - 1] > kept[j]; --j) {
            const int swapped = kept[j];
            kept[j] = kept[j - 1];
            kept[j - 1] = swapped;
        }
    }
    int next = 0;
    for (const int fd : kept) {
        if (fd > next) {
            raw::Call(SYS_close_range, next, fd - 1, 0);
        }
        next = fd + 1;
    }
    raw::CloseFrom(next);
    return 0;
}

class Guard {
public:
    Guard(pid_t self, pid_t check, int stopGraceMilliseconds)
        : self_(self), check_(check), graceNanoseconds_(stopGraceMilliseconds * 1'000'000LL) {}

    // Returns the guard's exit code once nothing is left below it.
    int Run();

private:
    enum class Ending { None, Gentle, Kill };

    void ReapTheCheck();
    bool ReapOthers();
    void SignalAll(int signal);

    pid_t self_;
    pid_t check_;
    long long graceNanoseconds_;
    bool checkReaped_ = false;
    int checkStatus_ = 0;
    Ending ending_ = Ending::None;
    long long killAt_ = 0;
    ProcessTree tree_;
};

// The check's program's end is seen before it is reaped, so that its id still names its group
// while the group is killed.
void Guard::ReapTheCheck() {
    if (checkReaped_) {
        return;
    }
    siginfo_t info{};
    if (raw::Call(SYS_waitid, P_PID, check_, raw::Arg(&info), WEXITED | WNOHANG | WNOWAIT, 0) < 0 ||
        info.si_pid != check_) {
        return;
    }
    raw::Kill(-check_, SIGKILL);
    int status = 0;
    while (raw::Wait(check_, &status, 0) == -EINTR) {
    }
    checkReaped_ = true;
    checkStatus_ = status;
    ending_ = Ending::Kill;
}

// Reaps whatever else has ended; whether any child is left.
bool Guard::ReapOthers() {
    for (;;) {
        int status;
        const pid_t pid = raw::Wait(-1, &status, WNOHANG);
        if (pid == check_) {
            // Ended between the two looks: reaped here, its group killed by the next round.
            checkReaped_ = true;
            checkStatus_ = status;
            ending_ = Ending::Kill;
        } else if (pid == 0) {
            return true;
        } else if (pid < 0 && pid != -EINTR) {
            return false; // ECHILD: no child, and so nothing below the guard
        }
    }
}

void Guard::SignalAll(int signal) {
    if (!checkReaped_) {
        raw::Kill(-check_, signal);
    }
    tree_.SignalDescendants(self_, signal);
}

int Guard::Run() {
    sigset_t watched;
    sigemptyset(&watched);
    const int kWatched[] = {SIGCHLD, kGuardStopSignal, kGuardEndSignal, SIGINT, SIGQUIT};
    for (const int signal : kWatched) {
        sigaddset(&watched, signal);
    }
    // Nothing to look at before the first signal: a check that has ended already has left
    // its SIGCHLD pending.
    for (bool first = true;; first = false) {
        if (!first) {
            ReapTheCheck();
            const bool childrenLeft = ReapOthers();
            if (checkReaped_ && !childrenLeft) {
                return ExitCodeOf(checkStatus_);
            }
        }
        const long long now = ending_ == Ending::Gentle ? NanosecondsOf(raw::Now()) : 0;
        if (ending_ == Ending::Gentle && now >= killAt_) {
            ending_ = Ending::Kill;
        }
        if (ending_ == Ending::Kill) {
            SignalAll(SIGKILL);
        }
        timespec timeout{};
        const timespec* wait = nullptr;
        if (ending_ == Ending::Kill) {
            timeout = TimespecOf(kRescanNanoseconds);
            wait = &timeout;
        } else if (ending_ == Ending::Gentle) {
            timeout = TimespecOf(killAt_ - now);
            wait = &timeout;
        }
        const int signal = raw::WaitForSignal(watched, wait);
        if (signal == kGuardStopSignal && ending_ == Ending::None) {
            ending_ = Ending::Gentle;
            killAt_ = NanosecondsOf(raw::Now()) + graceNanoseconds_;
            SignalAll(SIGTERM);
            // A stopped process would not act on SIGTERM until it is continued.
            SignalAll(SIGCONT);
        } else if (signal == kGuardEndSignal || signal == SIGINT || signal == SIGQUIT) {
            ending_ = Ending::Kill;
        }
    }
}

} // namespace

void RunCheckGuard(GuardRequest& request) {
    // Every signal is blocked (the parent blocked them before the copy) and stays so: the
    // guard takes the ones it acts on with a wait, and no handler of the program ever runs.
    raw::Control(PR_SET_PDEATHSIG, kGuardEndSignal);
    // The program may have gone before the parent-death signal was asked for.
    if (raw::ParentId() != request.program) {
        raw::Exit(kGuardNotStarted);
    }
    raw::Control(PR_SET_CHILD_SUBREAPER, 1);
    // The check's program goes through its exec on the starting thread's processor alone
    // (see GuardRequest::processors).
    cpu_set_t one;
    CPU_ZERO(&one);
    if (request.processorsKnown && request.processor >= 0 && request.processor < CPU_SETSIZE) {
        CPU_SET(request.processor, &one);
        request.exec.processors = &one;
    }
    raw::Call(SYS_prctl, PR_SET_NAME, raw::Arg("check guard"));
    if (const int error = KeepOnlyOwnDescriptors(request); error != 0) {
        raw::Write(request.report, &error, sizeof error);
        raw::Exit(kGuardNotStarted);
    }
    // The guard reaps its children itself, whatever the program does with SIGCHLD (a handler
    // never runs: the signal stays blocked); the check's program gets the program's choice, as
    // any other child would.
    request.exec.childSignalIgnored = raw::ActionOf(SIGCHLD).handler == SIG_IGN;
    if (request.exec.childSignalIgnored) {
        raw::SetAction(SIGCHLD, SIG_DFL);
    }

    const pid_t self = raw::OwnId();
    request.exec.parent = self;
    const pid_t check = VforkExec(request.exec);
    // Its exec is done: from now on it may run on all of the starting thread's processors.
    if (request.exec.processors != nullptr && check > 0) {
        raw::Call(SYS_sched_setaffinity, check, sizeof request.processors,
                  raw::Arg(&request.processors));
    }
    // The pipe ends that carry the check's output stay open here until the guard ends, so
    // that the program sees their end and the guard's together, once the check is over.
    raw::Close(request.exec.input);
    raw::Close(request.exec.output);
    raw::Close(request.exec.error);
    if (check < 0) {
        const int startError = request.exec.execError != 0 ? request.exec.execError : errno;
        raw::Write(request.report, &startError, sizeof startError);
        raw::Exit(kGuardNotStarted);
    }
    raw::Close(request.report);
    int exitCode;
    {
        // Its memory goes back to the system before the guard ends.
        Guard guard(self, check, request.stopGraceMilliseconds);
        exitCode = guard.Run();
    }
    raw::Exit(exitCode);
}

} // namespace vantrel::platform::posix

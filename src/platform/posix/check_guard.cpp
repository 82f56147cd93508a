#include "platform/posix/check_guard.hpp"

#include "platform/posix/process_tree.hpp"
#include "platform/posix/raw_calls.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>

namespace vantrel::platform::posix {

namespace {

// Descriptors of the guard: the report and the three pipe ends it hands on.
enum : int { kReportFd = 3, kInputFd, kOutputFd, kErrorFd, kFirstUnused };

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

// Keeps the report and the pipe ends at fixed numbers and closes every other descriptor of
// the program: the guard must not hold the program's end of the input pipe, which would keep
// the check's program from ever reading its end, nor anything else of the program's.
bool KeepOnlyOwnDescriptors(GuardRequest& request) {
    const int wanted[] = {request.report, request.exec.input, request.exec.output,
                          request.exec.error};
    int high[4];
    // Out of the way first, so that no copy below lands on a descriptor still to be copied.
    for (int i = 0; i < 4; ++i) {
        high[i] = static_cast<int>(raw::Call(SYS_fcntl, wanted[i], F_DUPFD_CLOEXEC, 64));
        if (high[i] < 0) {
            return false;
        }
    }
    // Nor does it keep the program's standard descriptors: a reader of the program's output
    // waits for its end, which must not wait for the guard.
    for (int fd = 0; fd < 3; ++fd) {
        raw::Close(fd);
    }
    for (int i = 0; i < 4; ++i) {
        if (raw::Duplicate(high[i], kReportFd + i, O_CLOEXEC) < 0) {
            return false;
        }
    }
    raw::CloseFrom(kFirstUnused);
    request.report = kReportFd;
    request.exec.input = kInputFd;
    request.exec.output = kOutputFd;
    request.exec.error = kErrorFd;
    return true;
}

class Guard {
public:
    Guard(pid_t check, int stopGraceMilliseconds)
        : self_(raw::OwnId()), check_(check),
          graceNanoseconds_(stopGraceMilliseconds * 1'000'000LL) {
        tree_.Reserve();
    }

    [[noreturn]] void Run();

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
    while (raw::Wait(check_, &status, 0) < 0 && errno == EINTR) {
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
        } else if (pid < 0 && errno != EINTR) {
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

void Guard::Run() {
    sigset_t watched;
    sigemptyset(&watched);
    const int kWatched[] = {SIGCHLD, kGuardStopSignal, kGuardEndSignal, SIGINT, SIGQUIT};
    for (const int signal : kWatched) {
        sigaddset(&watched, signal);
    }
    for (;;) {
        ReapTheCheck();
        const bool childrenLeft = ReapOthers();
        if (checkReaped_ && !childrenLeft) {
            raw::Exit(ExitCodeOf(checkStatus_));
        }
        const long long now = NanosecondsOf(raw::Now());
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
    raw::Call(SYS_prctl, PR_SET_NAME, raw::Arg("check guard"));
    if (!KeepOnlyOwnDescriptors(request)) {
        const int error = errno;
        raw::Write(request.report, &error, sizeof error);
        raw::Exit(kGuardNotStarted);
    }
    // The guard reaps its children itself, whatever the program does with SIGCHLD; the check's
    // program gets the program's choice, as any other child would.
    request.exec.childSignalIgnored = raw::ActionOf(SIGCHLD).handler == SIG_IGN;
    raw::SetAction(SIGCHLD, SIG_DFL);

    request.exec.parent = raw::OwnId();
    const pid_t check = VforkExec(request.exec);
    const int startError = request.exec.execError != 0 ? request.exec.execError : errno;
    raw::Close(kInputFd);
    raw::Close(kOutputFd);
    raw::Close(kErrorFd);
    if (check < 0) {
        raw::Write(kReportFd, &startError, sizeof startError);
        raw::Exit(kGuardNotStarted);
    }
    raw::Close(kReportFd);
    Guard(check, request.stopGraceMilliseconds).Run();
}

} // namespace vantrel::platform::posix

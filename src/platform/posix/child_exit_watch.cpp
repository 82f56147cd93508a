#include "platform/posix/child_exit_watch.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <mutex>
#include <thread>

namespace vantrel::platform::posix {

namespace {

// What the SIGCHLD handler needs: where to write, and whom to pass the signal on to. Checks run
// on several threads at once, each with a watch of its own: the handler cannot tell whose child
// ended, so it writes to the wake-up pipe of every watch, and a watch whose child runs on only
// looks again. A slot holds its watch's descriptor plus one; 0: free.
constexpr std::size_t kMostSignalWatches = 256;
std::atomic<int> g_wakeSlots[kMostSignalWatches];
// Handlers that may still write to a descriptor they found in a slot: a watch that leaves its
// slot waits for them before it closes its pipe, whose number could otherwise be taken by
// another file in the meantime.
std::atomic<int> g_handlersWriting{0};
// The first watch installs the handler, the last one puts the previous action back.
std::mutex g_installMutex;
std::size_t g_installedWatches = 0;
struct sigaction g_previousAction;

void OnChildSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    ++g_handlersWriting;
    for (std::atomic<int>& slot : g_wakeSlots) {
        const int fd = slot.load() - 1;
        if (fd >= 0) {
            const char byte = 0;
            // A full pipe already holds a wake-up, so a failed write loses nothing.
            if (::write(fd, &byte, 1) < 0) {
            }
        }
    }
    --g_handlersWriting;
    errno = savedErrno;
    if ((g_previousAction.sa_flags & SA_SIGINFO) != 0) {
        g_previousAction.sa_sigaction(signal, info, context);
    } else if (g_previousAction.sa_handler != SIG_DFL && g_previousAction.sa_handler != SIG_IGN) {
        g_previousAction.sa_handler(signal);
    }
}

} // namespace

ChildExitWatch::ChildExitWatch(pid_t pid, ExitWatchKind preferred) : pid_(pid) {
    if (preferred == ExitWatchKind::Pidfd && OpenProcessFd()) {
        return;
    }
    WatchChildSignal();
}

ChildExitWatch::~ChildExitWatch() {
    if (slot_ < 0) {
        return;
    }
    const std::lock_guard lock(g_installMutex);
    g_wakeSlots[slot_].store(0);
    while (g_handlersWriting.load() != 0) {
        std::this_thread::yield();
    }
    if (--g_installedWatches == 0) {
        sigaction(SIGCHLD, &g_previousAction, nullptr);
    }
}

bool ChildExitWatch::OpenProcessFd() {
#ifdef SYS_pidfd_open
    // Always close-on-exec. It fails for a child already reaped by someone else; the fallback
    // then finds that out.
    const long fd = ::syscall(SYS_pidfd_open, pid_, 0);
    if (fd >= 0) {
        processFd_.Reset(static_cast<int>(fd));
        return true;
    }
#endif
    return false;
}

void ChildExitWatch::WatchChildSignal() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    wakeRead_.Reset(fds[0]);
    wakeWrite_.Reset(fds[1]);

    const std::lock_guard lock(g_installMutex);
    for (std::size_t slot = 0; slot < kMostSignalWatches && slot_ < 0; ++slot) {
        int free = 0;
        if (g_wakeSlots[slot].compare_exchange_strong(free, wakeWrite_.Get() + 1)) {
            slot_ = static_cast<int>(slot);
        }
    }
    if (slot_ >= 0 && g_installedWatches == 0) {
        struct sigaction action {};
        action.sa_sigaction = OnChildSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&action.sa_mask);
        sigaction(SIGCHLD, nullptr, &g_previousAction);
        if (sigaction(SIGCHLD, &action, nullptr) != 0) {
            g_wakeSlots[slot_].store(0);
            slot_ = -1;
        }
    }
    if (slot_ < 0) {
        wakeRead_.Reset();
        wakeWrite_.Reset();
        return;
    }
    ++g_installedWatches;

    // The child may have ended before the handler was in place: one byte from the start makes
    // the first poll look at it at once.
    const char byte = 0;
    if (::write(wakeWrite_.Get(), &byte, 1) < 0) {
    }
}

ChildExitWatch::State ChildExitWatch::Check() {
    // Empty the wake-up pipe first: a signal that comes after the look below writes again.
    if (wakeRead_) {
        char sink[64];
        while (::read(wakeRead_.Get(), sink, sizeof sink) > 0) {
        }
    }
    siginfo_t info{};
    int result;
    do {
        result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        return State::Lost;
    }
    return info.si_pid == pid_ ? State::Ended : State::Running;
}

} // namespace vantrel::platform::posix

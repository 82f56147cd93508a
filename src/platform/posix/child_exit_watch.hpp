// Learning, through a descriptor that poll() can wait on, that a child process has ended.
#pragma once

#include "platform/posix/unique_fd.hpp"

#include <sys/types.h>

namespace vantrel::platform::posix {

enum class ExitWatchKind {
    // A process descriptor (pidfd), which becomes readable when the child ends. Where the
    // system cannot give one, the watch falls back to ChildSignal.
    Pidfd,
    // A pipe that a SIGCHLD handler writes to, installed for the watch's lifetime and chaining
    // to the handler it replaces, which is restored once the last such watch has gone. Watches
    // of either kind may live on several threads at once.
    ChildSignal,
};

class ChildExitWatch {
public:
    enum class State {
        Running,
        Ended, // ended and not yet reaped: a wait for it returns at once
        Lost,  // it can no longer be waited for: something else has reaped it
    };

    // Watches `pid`, a child of this process that has not been waited for.
    ChildExitWatch(pid_t pid, ExitWatchKind preferred);
    ~ChildExitWatch();
    ChildExitWatch(const ChildExitWatch&) = delete;
    ChildExitWatch& operator=(const ChildExitWatch&) = delete;

    // Readable for poll() whenever the child may have ended; -1 when no watch could be set up.
    int Fd() const { return processFd_ ? processFd_.Get() : wakeRead_.Get(); }

    // Looks at the child without reaping it; meant for when Fd() has become readable.
    State Check();

private:
    bool OpenProcessFd();
    void WatchChildSignal();

    pid_t pid_;
    UniqueFd processFd_;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    // The watch's place among those the SIGCHLD handler writes to; -1: none.
    int slot_ = -1;
};

} // namespace vantrel::platform::posix

// Starting a program with vfork and exec, in the few steps a process may take while another
// thread of it may hold any lock: system calls only, no allocation.
#pragma once

#include <pthread.h>
#include <sched.h>
#include <sys/types.h>

#include <csignal>

namespace vantrel::platform::posix {

struct ExecRequest {
    char* const* argv; // searched for in PATH unless argv[0] holds a slash
    int input;         // the new program's descriptors 0, 1 and 2; each above 2
    int output;
    int error;
    pid_t parent;            // the calling process, whose end kills the new one
    bool childSignalIgnored; // SIGCHLD is to be ignored in the new program
    int execError = 0;       // set when the program could not be started
    // The folder the new program starts in; null: the calling process's.
    const char* workingFolder = nullptr;
    // The processors the new program's exec may run on; null: those of the calling thread.
    const cpu_set_t* processors = nullptr;
};

// Every signal of the calling thread blocked for as long as the object lives.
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

// Starts `request.argv` as a child that leads a process group of its own, is killed should
// the calling thread end first, has the three descriptors of the request and no other, no
// signal blocked and every signal at its default action but those ignored (SIGPIPE apart).
// Call it with every signal blocked, so that no handler runs in the child, which shares this
// process's memory until it has called exec. Returns the child's id; -1 when none could be
// started, with execError set when the child could not exec (it has then been reaped).
pid_t VforkExec(ExecRequest& request);

} // namespace vantrel::platform::posix

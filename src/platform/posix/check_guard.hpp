// The guard of one check: a process between this program and the check's program that ends
// everything the check started, wherever it has gone, and outlives neither.
//
// Why a process of its own. Linux gives every orphan to its nearest ancestor that has asked
// to be a child subreaper (PR_SET_CHILD_SUBREAPER), or to init. With this program as the
// subreaper, the orphans of everything else it starts (the user's editor, the desktop's
// handler, which forks twice) would come to it as well, its waits could take exit statuses
// that belong to Qt's own child handling, and a SIGKILL of the program would still hand the
// check's daemons to init. A guard per check is the subreaper instead: it has no child but
// the check's program and what reparents to it, so whatever it finds below itself belongs to
// the check; it dies with the program (parent-death signal), and then ends the check's
// processes itself, so that not even a SIGKILL of the program leaves one running.
//
// The guard is this program copied without exec, so that no helper program has to be found
// and installed beside it. In a copy of a multithreaded program any lock may be held by a
// thread that was not copied, so the guard makes system calls only (raw_calls.hpp,
// process_tree.hpp, exec_child.hpp): no allocation, no stdio, no library call a sanitizer
// intercepts with a lock. It keeps no descriptor of the program but those it hands on.
//
// What it does: it starts the check's program (vfork and exec, exec_child.hpp) in a process
// group of its own, with the three pipe ends as its standard descriptors, reports on the
// report pipe whether that failed, and closes its own copies of the pipes, so that they go
// straight from the program to the check's program. It then waits for signals:
//  - SIGCHLD: once the check's program has ended, its group is killed before it is reaped,
//    then every process below the guard (a /proc scan, process_tree.hpp), until none is left;
//  - kStopSignal: SIGTERM and SIGCONT to the check's group and to every process below the
//    guard; whatever still runs stopGraceMilliseconds later is killed as above;
//  - kEndSignal (also the parent-death signal), SIGINT, SIGQUIT: everything is killed at once.
// Once nothing is left below it, the guard ends with the check's program's exit code (for one
// ended by a signal, 128 + the signal's number), which its parent reads as its own.
#pragma once

#include "platform/posix/exec_child.hpp"

#include <sys/types.h>

#include <csignal>

namespace vantrel::platform::posix {

inline constexpr int kGuardStopSignal = SIGTERM;
inline constexpr int kGuardEndSignal = SIGHUP;
// The exit code of a guard whose program could not be started.
inline constexpr int kGuardNotStarted = 127;

struct GuardRequest {
    // The check's program and its pipe ends (above 2); `parent` is the guard's to set.
    ExecRequest exec;
    // The write end of the report pipe (above 2): the error number of a failed start is
    // written to it; it is closed without a byte once the check's program runs.
    int report;
    // This program: the guard ends at once when its parent is no longer this one.
    pid_t program;
    int stopGraceMilliseconds;
};

// The guard's body: to be called in the child of raw::Fork(), with every signal blocked.
[[noreturn]] void RunCheckGuard(GuardRequest& request);

} // namespace vantrel::platform::posix

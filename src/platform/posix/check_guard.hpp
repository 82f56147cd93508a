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
// The guard runs this program's own code, so that no helper program has to be found and
// installed beside it, and it shares the program's memory (a clone with CLONE_VM, on a stack
// of its own), so that starting it copies nothing: a copy of the program (a fork) cost every
// check the copy of its page tables and, for as long as the check ran, a copy of each page
// the program wrote to. Sharing the memory of a multithreaded program that goes on, the guard
// makes system calls only (raw_calls.hpp, process_tree.hpp): no allocation, no stdio, no
// library call that could take a lock, and no errno, which is the starting thread's. Only
// while it starts the check's program (exec_child.hpp, until it reports on the report pipe)
// does it use the C library's vfork and exec as any vforked child does: the starting thread
// then waits for the report in a read of its own that leaves errno alone. Where the system
// calls cannot bypass the C library (raw::kCallsBypassLibrary), and in a build with a
// sanitizer, the guard is a copy of the program made without exec instead. It keeps no descriptor
// of the program but those it hands on.
//
// What it does: it starts the check's program (vfork and exec, exec_child.hpp) in a process
// group of its own, with the three pipe ends as its standard descriptors, reports on the
// report pipe whether that failed, and closes its own copy of the input pipe, so that it goes
// straight from the program to the check's program; it keeps its copies of the output pipes
// until it ends, so that the program sees the output's end and the check's together (one
// wake-up instead of two). It then waits for signals:
//  - SIGCHLD: once the check's program has ended, its group is killed before it is reaped,
//    then every process below the guard (a /proc scan, process_tree.hpp), until none is left;
//  - kStopSignal: SIGTERM and SIGCONT to the check's group and to every process below the
//    guard; whatever still runs stopGraceMilliseconds later is killed as above;
//  - kEndSignal (also the parent-death signal), SIGINT, SIGQUIT: everything is killed at once.
// Once nothing is left below it, the guard ends with the check's program's exit code (for one
// ended by a signal, 128 + the signal's number), which its parent reads as its own.
#pragma once

#include "platform/posix/exec_child.hpp"

#include <sched.h>
#include <sys/types.h>

#include <csignal>

namespace vantrel::platform::posix {

inline constexpr int kGuardStopSignal = SIGTERM;
inline constexpr int kGuardEndSignal = SIGHUP;
// The exit code of a guard whose program could not be started.
inline constexpr int kGuardNotStarted = 127;

struct GuardRequest {
    // The check's program and its pipe ends; `parent` is the guard's to set.
    ExecRequest exec;
    // The write end of the report pipe: the error number of a failed start is
    // written to it; it is closed without a byte once the check's program runs.
    int report;
    // This program: the guard ends at once when its parent is no longer this one.
    pid_t program;
    int stopGraceMilliseconds;
    // The processors the starting thread may run on, and the one it ran on when it started
    // the guard (-1: unknown). The check's program goes through its exec on that one alone,
    // and the guard gives it the starting thread's processors as soon as the exec is done
    // (the guard, free to run anywhere, does so within microseconds, while the program is
    // still being loaded): a program whose exec may run on several processors is moved by
    // the system to an idle one, through that processor's stopper thread, which cost every
    // check a tenth of a millisecond and put the program away from the thread that reads its
    // output. Under a full load the program may start before the guard gets to it, and what
    // it starts in that moment keeps to the one processor.
    cpu_set_t processors;
    bool processorsKnown;
    int processor;
};

// The guard's body: to be called in the new process, with every signal blocked; the request
// is read and changed, so it must live in memory that stays until the guard has ended.
[[noreturn]] void RunCheckGuard(GuardRequest& request);

} // namespace vantrel::platform::posix

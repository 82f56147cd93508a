// Starting one child process and reaping it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform::posix {

// A child process started by this program, owned until it has been reaped. An owner that
// goes without having waited for its child kills the child's group and reaps the child then,
// so that nothing of it stays behind, running or as a zombie.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;

    // Starts `arguments[0]`, searched for in PATH unless it holds a slash, with `arguments` as
    // its argument vector and this program's environment, through no shell. The child gets
    // `input`, `output` and `error` as its descriptors 0, 1 and 2 and no other descriptor of
    // this program; it starts with no signal blocked and every signal at its default action
    // (but those this program ignores, SIGPIPE apart). It leads a process group of its own,
    // which the processes it starts join, and it is killed should this program's thread that
    // started it end first. Returns an object without a process when none could be started.
    static ChildProcess Spawn(const std::vector<std::string>& arguments, int input, int output,
                              int error);

    explicit operator bool() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Waits for the child to end and reaps it. Returns its wait status, or nothing when it
    // could not be waited for (it had been reaped elsewhere). Either way the child is no
    // longer owned afterwards.
    std::optional<int> Wait();

    // Sends `signal` to the child's process group: the child and whatever it started that
    // is still in its group. Harmless once the child has ended, as long as it is not reaped.
    void SignalGroup(int signal) const;

    // Gives up the child without waiting, for when it can no longer be waited for.
    void Release() { pid_ = -1; }

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}

    pid_t pid_ = -1;
};

// Waits for child `pid` to end and reaps it, through interruptions by signals. Returns its wait
// status, or nothing when it could not be waited for (no such child, or reaped elsewhere).
std::optional<int> WaitForChild(pid_t pid);

} // namespace vantrel::platform::posix

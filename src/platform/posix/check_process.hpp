// Starting a check's program under a guard of its own (check_guard.hpp), and ending it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform::posix {

// A check's guard, owned until it has been reaped. The guard's end is the check's end: it
// ends once the check's program has ended and nothing it started is left, with the program's
// exit code. An owner that goes without having waited ends the check at once and reaps the
// guard then, so that nothing of it stays behind, running or as a zombie.
class CheckProcess {
public:
    CheckProcess() = default;
    ~CheckProcess();
    CheckProcess(const CheckProcess&) = delete;
    CheckProcess& operator=(const CheckProcess&) = delete;
    CheckProcess(CheckProcess&& other) noexcept;
    CheckProcess& operator=(CheckProcess&& other) noexcept;

    // Starts `arguments[0]` as ChildProcess::Spawn does (PATH search, no shell, `input`,
    // `output` and `error` as its descriptors 0, 1 and 2 and no other, its own process
    // group), below a guard. A stop gives it `stopGraceMilliseconds` to end before it is
    // killed. It starts in `workingFolder` (empty: this program's own). Returns an object
    // without a process when the program could not be started.
    static CheckProcess Start(const std::vector<std::string>& arguments, int input, int output,
                              int error, int stopGraceMilliseconds,
                              const std::string& workingFolder = {});

    explicit operator bool() const { return pid_ > 0; }
    // The guard's id: its end is the check's.
    pid_t Pid() const { return pid_; }

    // Asks the check to end: SIGTERM to all of it, SIGKILL to what still runs after the grace
    // time. Harmless once the guard has ended, as long as it is not reaped.
    void Stop() const;
    // Kills all of the check at once.
    void EndNow() const;

    // Waits for the guard to end and reaps it. Returns its wait status, whose exit code is the
    // check's program's, or nothing when it could not be waited for (it had been reaped
    // elsewhere). Either way the guard is no longer owned afterwards.
    std::optional<int> Wait();

    // Gives up the guard without waiting, once it has been reaped elsewhere.
    void Release();

private:
    void EndAndWait();
    void FreeMemory();

    pid_t pid_ = -1;
    // The guard's stack and request (check_guard.hpp), kept until the guard has ended; null
    // for a guard that is a copy of the program.
    void* memory_ = nullptr;
};

} // namespace vantrel::platform::posix

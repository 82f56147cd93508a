// Signalling every process below one process, whichever group or session it has moved to:
// the check guard's way to reach what a check started (check_guard.hpp). It makes system
// calls only (raw_calls.hpp), so that it can run in the guard, and takes its memory from the
// system the first time it looks (most checks end without a look) and gives it back when it
// goes: the guard shares this program's memory, so what it kept would stay taken.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vantrel::platform::posix {

class ProcessTree {
public:
    ProcessTree() = default;
    ~ProcessTree();
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    // Sends `signal` to every process that descends from `root`, the calling process, as
    // /proc shows them now. A process whose parent is `root` is signalled by its id, which no
    // other process can take while `root` has not reaped it; any other is signalled through a
    // process descriptor taken once it was seen to be the same process (same start time), so
    // that an id freed and taken again in between is never signalled. Processes started while
    // this runs may be missed: the caller comes back for them.
    void SignalDescendants(pid_t root, int signal);

private:
    struct Entry {
        pid_t pid;
        pid_t parent;
        std::uint64_t start;
        bool below;
    };

public:
    // Processes in one scan; ids (the kernel's largest pid_max).
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;
    static constexpr std::size_t kMostIds = std::size_t{1} << 22;

private:
    static std::size_t MemorySize();
    // Takes the memory for its table once; false when it cannot be had.
    bool Reserve();

    void Scan();
    bool ReadStat(pid_t pid, pid_t& parent, std::uint64_t& start);
    void MarkDescendants(pid_t root);
    void Unmark();
    bool IsMarked(pid_t pid) const;
    void Mark(pid_t pid, bool below);
    void Signal(const Entry& entry, pid_t root, int signal);

    std::uint64_t* marks_ = nullptr;
    Entry* entries_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace vantrel::platform::posix

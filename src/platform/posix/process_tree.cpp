#include "platform/posix/process_tree.hpp"

#include "platform/posix/raw_calls.hpp"

#include <dirent.h>

namespace vantrel::platform::posix {

namespace {

constexpr std::size_t kBufferSize = 32768;
constexpr std::size_t kStatSize = 1024;

// The decimal number at the start of `text`, or -1 when there is none or it ends otherwise
// than at `end`.
long long NumberAt(const char*& text, const char* end) {
    if (text == end || *text < '0' || *text > '9') {
        return -1;
    }
    long long value = 0;
    while (text != end && *text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
    }
    return value;
}

long long NumberOf(const char* text) {
    const char* end = text;
    while (*end != '\0') {
        ++end;
    }
    const long long value = NumberAt(text, end);
    return text == end ? value : -1;
}

// "/proc/<pid>/stat" into `path`, which has room for it.
void StatPath(pid_t pid, char* path) {
    char digits[16];
    int count = 0;
    for (auto value = static_cast<unsigned>(pid); count == 0 || value != 0; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    const char prefix[] = "/proc/";
    char* at = path;
    for (const char c : prefix) {
        if (c != '\0') {
            *at++ = c;
        }
    }
    while (count > 0) {
        *at++ = digits[--count];
    }
    for (const char c : "/stat") {
        *at++ = c;
    }
}

} // namespace

namespace {
constexpr std::size_t kMarksSize = ProcessTree::kMostIds / 8;
} // namespace

std::size_t ProcessTree::MemorySize() {
    return kMarksSize + kCapacity * sizeof(Entry) + kBufferSize + kStatSize;
}

ProcessTree::~ProcessTree() {
    if (marks_ != nullptr) {
        raw::UnmapMemory(marks_, MemorySize());
    }
}

bool ProcessTree::Reserve() {
    if (marks_ != nullptr) {
        return true;
    }
    void* memory = raw::MapMemory(MemorySize());
    if (memory == nullptr) {
        return false;
    }
    // Fresh anonymous memory reads as zeros: no id is marked.
    marks_ = static_cast<std::uint64_t*>(memory);
    entries_ = reinterpret_cast<Entry*>(static_cast<char*>(memory) + kMarksSize);
    buffer_ = reinterpret_cast<char*>(entries_ + kCapacity);
    return true;
}

void ProcessTree::SignalDescendants(pid_t root, int signal) {
    if (!Reserve()) {
        return;
    }
    Scan();
    MarkDescendants(root);
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].below) {
            Signal(entries_[i], root, signal);
        }
    }
    Unmark();
}

// Fields of /proc/<pid>/stat after the name in parentheses (which may hold anything): the
// state is the first, the parent's id the second, the start time the twentieth.
bool ProcessTree::ReadStat(pid_t pid, pid_t& parent, std::uint64_t& start) {
    char path[32];
    StatPath(pid, path);
    const int fd = raw::Open(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    char* const stat = buffer_ + kBufferSize;
    const ssize_t got = raw::Read(fd, stat, kStatSize);
    raw::Close(fd);
    if (got <= 0) {
        return false;
    }
    const char* end = stat + got;
    const char* at = end;
    while (at != stat && at[-1] != ')') {
        --at;
    }
    if (at == stat) {
        return false;
    }
    long long fields[20];
    for (int field = 0; field < 20; ++field) {
        while (at != end && *at == ' ') {
            ++at;
        }
        if (field == 0) {
            // The state: one letter.
            if (at == end) {
                return false;
            }
            ++at;
            fields[0] = 0;
            continue;
        }
        // Numbers; some fields may be negative, but not those read here.
        if (at != end && *at == '-') {
            ++at;
        }
        fields[field] = NumberAt(at, end);
        if (fields[field] < 0) {
            return false;
        }
    }
    parent = static_cast<pid_t>(fields[1]);
    start = static_cast<std::uint64_t>(fields[19]);
    return true;
}

void ProcessTree::Scan() {
    count_ = 0;
    const int proc = raw::Open("/proc", O_RDONLY | O_DIRECTORY);
    if (proc < 0) {
        return;
    }
    for (;;) {
        const long got = raw::GetDirectoryEntries(proc, buffer_, kBufferSize);
        if (got <= 0) {
            break;
        }
        for (long offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer_ + offset);
            offset += entry->d_reclen;
            const long long pid = NumberOf(entry->d_name);
            if (pid <= 0 || count_ == kCapacity) {
                continue;
            }
            Entry& slot = entries_[count_];
            slot.pid = static_cast<pid_t>(pid);
            slot.below = false;
            if (ReadStat(slot.pid, slot.parent, slot.start)) {
                ++count_;
            }
        }
    }
    raw::Close(proc);
}

// Marks the processes below `root`, at least one generation more at each pass, in the table
// and by id, so that a parent is looked up at once.
void ProcessTree::MarkDescendants(pid_t root) {
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < count_; ++i) {
            Entry& entry = entries_[i];
            if (!entry.below && entry.pid != root &&
                (entry.parent == root || IsMarked(entry.parent))) {
                entry.below = true;
                Mark(entry.pid, true);
                grew = true;
            }
        }
    }
}

// Clears the marks by id for the next scan.
void ProcessTree::Unmark() {
    for (std::size_t i = 0; i < count_; ++i) {
        if (entries_[i].below) {
            Mark(entries_[i].pid, false);
        }
    }
}

bool ProcessTree::IsMarked(pid_t pid) const {
    const auto at = static_cast<std::size_t>(pid);
    return at < kMostIds && (marks_[at / 64] >> (at % 64) & 1) != 0;
}

void ProcessTree::Mark(pid_t pid, bool below) {
    const auto at = static_cast<std::size_t>(pid);
    if (at >= kMostIds) {
        return;
    }
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    marks_[at / 64] = below ? marks_[at / 64] | bit : marks_[at / 64] & ~bit;
}

void ProcessTree::Signal(const Entry& entry, pid_t root, int signal) {
    if (entry.parent == root) {
        raw::Kill(entry.pid, signal);
        return;
    }
    const int processFd = raw::OpenProcess(entry.pid);
    if (processFd < 0) {
        return; // gone, or a system without process descriptors
    }
    pid_t parent;
    std::uint64_t start;
    if (ReadStat(entry.pid, parent, start) && start == entry.start) {
        raw::SignalProcess(processFd, signal);
    }
    raw::Close(processFd);
}

} // namespace vantrel::platform::posix

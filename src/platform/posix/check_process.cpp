#include "platform/posix/check_process.hpp"

#include "platform/posix/check_guard.hpp"
#include "platform/posix/child_process.hpp"
#include "platform/posix/raw_calls.hpp"
#include "platform/posix/spawn_parts.hpp"
#include "platform/posix/unique_fd.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <new>
#include <utility>

namespace vantrel::platform::posix {

namespace {

// The guard's memory: a page that faults should its stack ever overflow, the stack, and its
// request at the top.
constexpr std::size_t kPage = 4096;
constexpr std::size_t kGuardMemorySize = 32 * kPage;

// Whether the guard shares this program's memory. Not where the calls cannot bypass the C
// library, and not under a sanitizer: its run-time keeps its own state for each thread
// (stack bounds, a shadow of every stack), and the guard, running on the starting thread's
// state with a stack of its own, would trip over it. There the guard is a copy of the program.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif
inline constexpr bool kGuardSharesMemory = raw::kCallsBypassLibrary && !kSanitized;

// The memory of the last guard that ended, kept for the next: a fresh mapping costs its
// page faults, and taking a page's protection away or unmapping it costs a flush of every
// core's address cache, which on a virtual machine is dearer than all the rest of the start.
std::atomic<void*> spareGuardMemory{nullptr};

void* TakeGuardMemory() {
    if (void* kept = spareGuardMemory.exchange(nullptr)) {
        return kept;
    }
    void* block = ::mmap(nullptr, kGuardMemorySize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (block == MAP_FAILED) {
        return nullptr;
    }
    ::mprotect(block, kPage, PROT_NONE);
    return block;
}

void GiveBackGuardMemory(void* block) {
    if (void* other = spareGuardMemory.exchange(block)) {
        ::munmap(other, kGuardMemorySize);
    }
}

int GuardEntry(void* request) {
    RunCheckGuard(*static_cast<GuardRequest*>(request));
}

// Starts the guard with `request`; its id, or -1.
pid_t StartGuard(const GuardRequest& request, void*& memory) {
    // The guard starts with every signal blocked, so that no handler of this program ever
    // runs in it.
    const AllSignalsBlocked blocked;
    if constexpr (!kGuardSharesMemory) {
        GuardRequest copy = request;
        const pid_t pid = raw::Fork();
        if (pid == 0) {
            RunCheckGuard(copy);
        }
        return pid < 0 ? -1 : pid;
    }
    void* const block = TakeGuardMemory();
    if (block == nullptr) {
        return -1;
    }
    char* const top = static_cast<char*>(block) + kGuardMemorySize;
    auto* const copy = new (top - kPage) GuardRequest(request);
    const pid_t pid = ::clone(&GuardEntry, copy, CLONE_VM | SIGCHLD, copy);
    if (pid < 0) {
        GiveBackGuardMemory(block);
        return -1;
    }
    memory = block;
    return pid;
}

} // namespace

CheckProcess::~CheckProcess() {
    EndAndWait();
}

CheckProcess::CheckProcess(CheckProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), memory_(std::exchange(other.memory_, nullptr)) {}

CheckProcess& CheckProcess::operator=(CheckProcess&& other) noexcept {
    if (this != &other) {
        EndAndWait();
        pid_ = std::exchange(other.pid_, -1);
        memory_ = std::exchange(other.memory_, nullptr);
    }
    return *this;
}

void CheckProcess::EndAndWait() {
    if (pid_ > 0) {
        EndNow();
        Wait();
    }
}

// Only for a guard that has ended: it runs on this memory until then.
void CheckProcess::FreeMemory() {
    if (memory_ != nullptr) {
        GiveBackGuardMemory(std::exchange(memory_, nullptr));
    }
}

void CheckProcess::Release() {
    pid_ = -1;
    FreeMemory();
}

CheckProcess CheckProcess::Start(const std::vector<std::string>& arguments, int input, int output,
                                 int error, int stopGraceMilliseconds,
                                 const std::string& workingFolder) {
    if (arguments.empty()) {
        return CheckProcess();
    }
    std::vector<char*> argv = ArgumentVector(arguments);
    int reportFds[2];
    if (::pipe2(reportFds, O_CLOEXEC) != 0) {
        return CheckProcess();
    }
    UniqueFd reportRead(reportFds[0]);
    UniqueFd reportWrite(reportFds[1]);

    // The argument vector and the folder are read by the guard until it has reported.
    GuardRequest request{ExecRequest{argv.data(), input, output, error, 0, false},
                         reportWrite.Get(),
                         ::getpid(),
                         stopGraceMilliseconds,
                         {},
                         false,
                         -1};
    if (!workingFolder.empty())
        request.exec.workingFolder = workingFolder.c_str();
    request.processorsKnown =
        ::sched_getaffinity(0, sizeof request.processors, &request.processors) == 0;
    request.processor = ::sched_getcpu();
    CheckProcess guard;
    guard.pid_ = StartGuard(request, guard.memory_);
    reportWrite.Reset();
    if (!guard) {
        return CheckProcess();
    }
    // The guard writes an error number when the program could not be started, and closes the
    // pipe without a byte once it runs. Until then it may set errno, which is this thread's
    // while the guard shares its memory: the read does not use it.
    int startError = 0;
    const ssize_t got = raw::Read(reportRead.Get(), &startError, sizeof startError);
    if (got != 0) {
        guard.Wait();
        return CheckProcess();
    }
    return guard;
}

void CheckProcess::Stop() const {
    if (pid_ > 0) {
        ::kill(pid_, kGuardStopSignal);
    }
}

void CheckProcess::EndNow() const {
    if (pid_ > 0) {
        ::kill(pid_, kGuardEndSignal);
    }
}

std::optional<int> CheckProcess::Wait() {
    std::optional<int> status = WaitForChild(std::exchange(pid_, -1));
    // Reaped here or elsewhere, the guard has ended.
    FreeMemory();
    return status;
}

} // namespace vantrel::platform::posix

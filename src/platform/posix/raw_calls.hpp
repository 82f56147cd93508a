// The system calls of the check guard (check_guard.hpp), straight to the kernel. The guard
// shares this program's memory while the program's threads go on, so it calls nothing that
// could take a lock of the C library or of the address sanitizer (not the allocator, not
// stdio, not a wrapper a sanitizer intercepts), and it never touches errno: errno lives in the
// memory of the thread that started the guard, which reads it for its own calls meanwhile.
// Each call returns what the kernel returns: a negative error number on failure.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace vantrel::platform::posix::raw {

#if defined(__x86_64__) || defined(__aarch64__)
// Whether Call reaches the kernel without the C library. Elsewhere it goes through syscall(),
// which sets errno, and the guard is then made as a copy of the program instead (it shares no
// memory with the program then).
inline constexpr bool kCallsBypassLibrary = true;
#else
inline constexpr bool kCallsBypassLibrary = false;
#endif

inline long Call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0,
                 long f = 0) {
#if defined(__x86_64__)
    long result;
    register long r10 __asm__("r10") = d;
    register long r8 __asm__("r8") = e;
    register long r9 __asm__("r9") = f;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                     : "rcx", "r11", "memory");
    return result;
#elif defined(__aarch64__)
    register long x8 __asm__("x8") = number;
    register long x0 __asm__("x0") = a;
    register long x1 __asm__("x1") = b;
    register long x2 __asm__("x2") = c;
    register long x3 __asm__("x3") = d;
    register long x4 __asm__("x4") = e;
    register long x5 __asm__("x5") = f;
    __asm__ volatile("svc 0"
                     : "+r"(x0)
                     : "r"(x8), "r"(x1), "r"(x2), "r"(x3), "r"(x4), "r"(x5)
                     : "memory");
    return x0;
#else
    const long result = ::syscall(number, a, b, c, d, e, f);
    return result == -1 ? -errno : result;
#endif
}

template <typename T> long Arg(T* pointer) {
    return reinterpret_cast<long>(pointer);
}

inline pid_t Fork() {
    return static_cast<pid_t>(Call(SYS_clone, SIGCHLD));
}
inline pid_t OwnId() {
    return static_cast<pid_t>(Call(SYS_getpid));
}
inline pid_t ParentId() {
    return static_cast<pid_t>(Call(SYS_getppid));
}
inline int Open(const char* path, int flags) {
    return static_cast<int>(Call(SYS_openat, AT_FDCWD, Arg(path), flags | O_CLOEXEC));
}
inline ssize_t Read(int fd, void* buffer, std::size_t size) {
    long got;
    do {
        got = Call(SYS_read, fd, Arg(buffer), static_cast<long>(size));
    } while (got == -EINTR);
    return got;
}
inline ssize_t Write(int fd, const void* data, std::size_t size) {
    long written;
    do {
        written = Call(SYS_write, fd, Arg(data), static_cast<long>(size));
    } while (written == -EINTR);
    return written;
}
inline void Close(int fd) {
    Call(SYS_close, fd);
}
inline long GetDirectoryEntries(int fd, void* buffer, std::size_t size) {
    return Call(SYS_getdents64, fd, Arg(buffer), static_cast<long>(size));
}
inline int Duplicate(int fd, int to, int flags) {
    return static_cast<int>(Call(SYS_dup3, fd, to, flags));
}
inline void CloseFrom(int first) {
    Call(SYS_close_range, first, ~0U, 0);
}
inline int Control(int option, unsigned long value) {
    return static_cast<int>(Call(SYS_prctl, option, static_cast<long>(value)));
}
inline int Kill(pid_t pid, int signal) {
    return static_cast<int>(Call(SYS_kill, pid, signal));
}
inline int OpenProcess(pid_t pid) {
    return static_cast<int>(Call(SYS_pidfd_open, pid, 0));
}
inline int SignalProcess(int processFd, int signal) {
    return static_cast<int>(Call(SYS_pidfd_send_signal, processFd, signal, 0, 0));
}
inline pid_t Wait(pid_t pid, int* status, int options) {
    return static_cast<pid_t>(Call(SYS_wait4, pid, Arg(status), options, 0));
}
// Waits for one of `signals`, which are blocked, at most `timeout` (null: for ever); the
// signal's number, or -EAGAIN once the time is up.
inline int WaitForSignal(const sigset_t& signals, const timespec* timeout) {
    return static_cast<int>(Call(SYS_rt_sigtimedwait, Arg(&signals), 0, Arg(timeout), NSIG / 8));
}
// The kernel's form of a signal's action, for SIG_DFL and SIG_IGN (a handler would need the
// C library's restorer).
struct SignalAction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
};
inline SignalAction ActionOf(int signal) {
    SignalAction action{};
    Call(SYS_rt_sigaction, signal, 0, Arg(&action), sizeof action.mask);
    return action;
}
inline void SetAction(int signal, void (*handler)(int)) {
    const SignalAction action{handler, 0, nullptr, 0};
    Call(SYS_rt_sigaction, signal, Arg(&action), 0, sizeof action.mask);
}
inline timespec Now() {
    timespec now{};
    Call(SYS_clock_gettime, CLOCK_MONOTONIC, Arg(&now));
    return now;
}
// Fresh memory, or null.
inline void* MapMemory(std::size_t size) {
    const long address = Call(SYS_mmap, 0, static_cast<long>(size), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return address < 0 && address > -4096 ? nullptr : reinterpret_cast<void*>(address);
}
inline void UnmapMemory(void* address, std::size_t size) {
    Call(SYS_munmap, Arg(address), static_cast<long>(size));
}
[[noreturn]] inline void Exit(int code) {
    for (;;) {
        Call(SYS_exit_group, code);
    }
}

} // namespace vantrel::platform::posix::raw

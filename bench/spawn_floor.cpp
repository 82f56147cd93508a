/*
 * Starts child processes with posix_spawnp and waits for their exit codes, collecting standard
 * output and error through pipes where asked. SpawnAndCollect makes the pipes, starts the child,
 * gives up its own write ends and then drains both pipes from one poll loop into growing buffers.
 * The child is waited for last, once both pipes have ended. System calls that fail along the way
 * surface as exceptions built from errno.
 */
#include "spawn_floor.hpp"

#include "platform/posix/spawn_parts.hpp"
#include "platform/posix/unique_fd.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrel::bench {

namespace {

using platform::posix::UniqueFd;

constexpr std::size_t kReadRoom = 64 * 1024;

[[noreturn]] void ThrowSystemError(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

Pipe MakePipe() {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the started program; the dup2 copies
    // on 1 and 2 do not inherit the flag and stay open.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ThrowSystemError("pipe2");
    }
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions) {
    if (arguments.empty()) {
        throw std::invalid_argument("no program to start");
    }
    std::vector<char*> argv = platform::posix::ArgumentVector(arguments);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ);
    if (error != 0) {
        // posix_spawnp returns its error number instead of setting errno, which ThrowSystemError
        // reads.
        errno = error;
        ThrowSystemError("posix_spawnp");
    }
    return pid;
}

// Resumes after an interrupting signal. A child that exits with 3 yields 3, one killed by a signal
// yields -1.
int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ThrowSystemError("waitpid");
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

GrowBuffer::~GrowBuffer() {
    std::free(data_);
}

GrowBuffer::GrowBuffer(GrowBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

GrowBuffer& GrowBuffer::operator=(GrowBuffer&& other) noexcept {
    // Without this test, self-assignment would free the very block it is about to keep.
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

// Doubling keeps the copying low over many reads. With 65536 bytes allocated, 40000 used and 65536
// asked for, 25536 are spare, so capacity becomes max(131072, 105536) = 131072. Growing may move
// the block, so pointers obtained earlier become invalid; if realloc fails, the old block stays
// owned.
char* GrowBuffer::Room(std::size_t minimum) {
    if (capacity_ - size_ < minimum) {
        const std::size_t capacity = std::max(capacity_ * 2, size_ + minimum);
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }
    return data_ + size_;
}

Collected SpawnAndCollect(const std::vector<std::string>& arguments, std::size_t pipeSize) {
    Pipe output = MakePipe();
    Pipe error = MakePipe();
    if (pipeSize != 0) {
        ::fcntl(output.write.Get(), F_SETPIPE_SZ, static_cast<int>(pipeSize));
        ::fcntl(error.write.Get(), F_SETPIPE_SZ, static_cast<int>(pipeSize));
    }
    platform::posix::SpawnFileActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(actions.Get(), output.write.Get(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(actions.Get(), error.write.Get(), STDERR_FILENO);
    const pid_t pid = Spawn(arguments, actions.Get());
    // A pipe reports its end only when every write end is closed; if the parent kept these, the
    // loop below would never finish.
    output.write.Reset();
    error.write.Reset();

    Collected collected;
    struct Source {
        UniqueFd& fd;
        GrowBuffer& buffer;
    };
    Source sources[2] = {{output.read, collected.output}, {error.read, collected.error}};
    int open = 2;
    while (open > 0) {
        pollfd fds[2];
        nfds_t count = 0;
        // Maps each poll slot to its source, since slots shift: once output has ended, error moves
        // to slot 0.
        Source* polled[2];
        for (Source& source : sources) {
            if (source.fd.Get() >= 0) {
                fds[count] = pollfd{source.fd.Get(), POLLIN, 0};
                polled[count++] = &source;
            }
        }
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowSystemError("poll");
        }
        for (nfds_t i = 0; i < count; ++i) {
            // Any event leads to a read, not just POLLIN: a pipe closed with nothing left may
            // report only POLLHUP, and the read then returns 0.
            if (fds[i].revents == 0) {
                continue;
            }
            Source& source = *polled[i];
            char* room = source.buffer.Room(kReadRoom);
            const ssize_t got = ::read(source.fd.Get(), room, source.buffer.Spare());
            if (got > 0) {
                source.buffer.Commit(static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // End of data or a read error other than EINTR retires this source; after EINTR it
                // stays open and is polled again.
                source.fd.Reset();
                --open;
            }
        }
    }
    // Waiting before the pipes are drained could deadlock, with the child blocked on a full pipe
    // and unable to exit.
    collected.exitCode = Wait(pid);
    return collected;
}

int SpawnAndWait(const std::vector<std::string>& arguments) {
    return Wait(Spawn(arguments, nullptr));
}

int SpawnQuietlyAndWait(const std::vector<std::string>& arguments) {
    platform::posix::SpawnFileActions actions;
    ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    return Wait(Spawn(arguments, actions.Get()));
}

} // namespace vantrel::bench

// Sole ownership of one file descriptor, closed when the owner goes.
#pragma once

#include <unistd.h>

#include <utility>

namespace vantrel::platform::posix {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes the descriptor held so far and takes `fd` instead. Linux releases a descriptor
    // even when close() is interrupted, so it is never retried.
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

} // namespace vantrel::platform::posix

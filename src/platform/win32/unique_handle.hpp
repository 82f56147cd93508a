// Sole ownership of one kernel object handle, closed when the owner goes.
#pragma once

#include <windows.h>

#include <utility>

namespace vantrel::platform::win32 {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }

    HANDLE Get() const { return handle_; }
    // Functions that hand out a handle through a pointer (null and INVALID_HANDLE_VALUE both
    // mean "none") store it here; what was held so far is closed first.
    HANDLE* Put() {
        Reset();
        return &handle_;
    }
    explicit operator bool() const { return IsHandle(handle_); }

    // Closes the handle held so far and takes `handle` instead.
    void Reset(HANDLE handle = nullptr) {
        if (IsHandle(handle_)) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

    HANDLE Release() { return std::exchange(handle_, nullptr); }

private:
    static bool IsHandle(HANDLE handle) {
        return handle != nullptr && handle != INVALID_HANDLE_VALUE;
    }

    HANDLE handle_ = nullptr;
};

} // namespace vantrel::platform::win32

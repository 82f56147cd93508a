// Sole ownership of one of the system's objects, given back to the system when the owner
// goes: kernel object handles here, the window system's objects in toolkit_win32_handles.hpp.
#pragma once

#include <windows.h>

#include <utility>

namespace vantrel::platform::win32 {

template <class Handle> constexpr bool IsNotNull(Handle handle) {
    return handle != nullptr;
}

// `GiveBack` gives an object back to the system; `IsHeld` tells a held object from the values
// that stand for none.
template <class Handle, auto GiveBack, auto IsHeld = &IsNotNull<Handle>> class UniqueObject {
public:
    UniqueObject() = default;
    explicit UniqueObject(Handle handle) : handle_(handle) {}
    ~UniqueObject() { Reset(); }
    UniqueObject(const UniqueObject&) = delete;
    UniqueObject& operator=(const UniqueObject&) = delete;
    UniqueObject(UniqueObject&& other) noexcept : handle_(other.Release()) {}
    UniqueObject& operator=(UniqueObject&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    // Functions that hand out an object through a pointer store it here; what was held so far
    // is given back first.
    Handle* Put() {
        Reset();
        return &handle_;
    }
    explicit operator bool() const { return IsHeld(handle_); }

    // Gives back what is held so far and takes `handle` instead.
    void Reset(Handle handle = nullptr) {
        if (IsHeld(handle_))
            GiveBack(handle_);
        handle_ = handle;
    }

    // Lets the object go without giving it back.
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

// Null and INVALID_HANDLE_VALUE both mean "no handle".
inline bool IsKernelHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

using UniqueHandle = UniqueObject<HANDLE, &::CloseHandle, &IsKernelHandle>;

} // namespace vantrel::platform::win32

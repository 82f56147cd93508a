// Sole ownership of one COM interface reference, released when the owner goes.
#pragma once

#include <objbase.h>

namespace vantrel::platform::win32 {

template <class Interface> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Calls that hand out an interface through a void** (CoCreateInstance, QueryInterface)
    // store it here; what was held so far is released first.
    void** PutVoid() {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }

    void Reset() {
        if (pointer_ != nullptr) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }

private:
    Interface* pointer_ = nullptr;
};

} // namespace vantrel::platform::win32

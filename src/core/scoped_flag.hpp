// A flag that is set for as long as an object lives: "this change is the program's own", while
// a widget's change notices come back to the one who made the change.
#pragma once

namespace vantrel::core {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

} // namespace vantrel::core

// The program's exception kinds. Every failure the user may see is one of these: the
// message is what the error box shows, the class name what the last-chance box names.
#pragma once

#include <stdexcept>
#include <string>

namespace vantrel {

// Base of every error the program raises on purpose; carries a UTF-8 message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
    virtual const char* ClassName() const { return "Exception"; }
};

// A control was asked to do something it cannot (a pane refusing an over-long text).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EInvalidOperation"; }
};

// A byte stream could not grow.
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EOutOfMemory"; }
};

} // namespace vantrel

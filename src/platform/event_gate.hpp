// The one way into the program's own code from outside it: a window event, a file-watch
// delivery, a queued call, a drop, the close. Each arrives as a GatedHandler, and calling one
// runs its handler through EnterProgram, so that an exception leaving it is shown in the
// program's error box and the program goes on. A source of events holds GatedHandlers, never
// bare functions, so a new source cannot forget the rule.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace vantrel::platform {

// Runs `handler` as the program's answer to an outside event: an exception that leaves it goes
// to the reporter (the application's error box) and no further. Without a reporter, as in a
// test of a service alone, it passes on.
void EnterProgram(const std::function<void()>& handler);
// Who is told of an exception that left a handler: the application object sets itself.
void SetEventErrorReporter(std::function<void(const std::exception&)> reporter);

template <class... Args> class GatedHandler {
public:
    GatedHandler() = default;
    GatedHandler(std::nullptr_t) {} // NOLINT(google-explicit-constructor): no handler
    template <class Handler,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<Handler>, GatedHandler> &&
                                       std::is_invocable_v<Handler&, Args...>>>
    GatedHandler(Handler handler) // NOLINT(google-explicit-constructor): handlers are assigned
        : handler_(std::move(handler)) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }

    // Runs the handler through the gate; nothing happens when there is none.
    void operator()(Args... args) const {
        if (!handler_)
            return;
        // A copy: the handler may replace or destroy the one it was called through.
        const std::function<void(Args...)> handler = handler_;
        EnterProgram([&] { handler(args...); });
    }

private:
    std::function<void(Args...)> handler_;
};

} // namespace vantrel::platform

/*
 * Stores each handler under the next number and posts that number to a message-only window. A loop
 * that hands the message to RunQueuedHandlerOf runs the queue up to that number; a loop that
 * dispatches it instead reaches QueueProcedure, which only raises dueUpTo for RunDueHandlers to
 * use later. Numbers only grow, so the front of the queue is the oldest handler and one comparison
 * bounds a run.
 */
#include "platform/win32/toolkit_win32_queue.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/toolkit.hpp"
#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kQueueClass = L"VantrelQueue";
// The announcement of a queued handler: wParam is its number.
constexpr UINT kHandlerQueued = WM_APP + 1;

struct QueuedHandler {
    std::uint64_t number;
    GatedHandler<> handler;
};

struct Queue {
    std::deque<QueuedHandler> handlers;
    std::uint64_t lastNumber = 0;
    std::uint64_t dueUpTo = 0; // the handlers up to this number were announced to another loop
    UniqueWindow window;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

LRESULT CALLBACK QueueProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHandlerQueued) {
        Queue& queue = TheQueue();
        queue.dueUpTo = std::max<std::uint64_t>(queue.dueUpTo, wParam);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND QueueWindow() {
    Queue& queue = TheQueue();
    if (!queue.window) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &QueueProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kQueueClass;
        ::RegisterClassExW(&windowClass);
        queue.window.Reset(::CreateWindowExW(0, kQueueClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                             nullptr, ::GetModuleHandleW(nullptr), nullptr));
    }
    return queue.window.Get();
}

// Runs the queued handlers up to number `upTo`, oldest first. A handler may queue others,
// and may end in a new loop of its own.
void RunUpTo(std::uint64_t upTo) {
    Queue& queue = TheQueue();
    // The bound stays fixed while handlers run: with upTo 3, a handler that queues number 4 leaves
    // it for a later run.
    while (!queue.handlers.empty() && queue.handlers.front().number <= upTo) {
        // Taken out before the call, since the handler may itself queue, drop or run others and
        // must not be found here again.
        const GatedHandler<> handler = std::move(queue.handlers.front().handler);
        queue.handlers.pop_front();
        handler();
    }
}

} // namespace

bool RunQueuedHandlerOf(const MSG& message) {
    // Until the window is made its handle is null, which the null hwnd of a thread message would
    // match.
    if (message.message != kHandlerQueued || message.hwnd == nullptr ||
        message.hwnd != TheQueue().window.Get())
        return false;
    RunUpTo(static_cast<std::uint64_t>(message.wParam));
    return true;
}

void RunDueHandlers() {
    RunUpTo(TheQueue().dueUpTo);
}

void DropQueuedHandlers() {
    Queue& queue = TheQueue();
    queue.handlers.clear();
    // Numbering goes on, so announcements still on their way find nothing: after 1 to 3 are
    // dropped, the next handler is 4 and a late 2 runs none.
    queue.dueUpTo = queue.lastNumber;
}

} // namespace vantrel::platform::win32

namespace vantrel::platform::toolkit {

void PostToMessageLoop(GatedHandler<> handler) {
    win32::Queue& queue = win32::TheQueue();
    const HWND window = win32::QueueWindow();
    const std::uint64_t number = ++queue.lastNumber;
    queue.handlers.push_back({number, std::move(handler)});
    ::PostMessageW(window, win32::kHandlerQueued, static_cast<WPARAM>(number), 0);
}

} // namespace vantrel::platform::toolkit

// Handlers queued for the message loop (toolkit::PostToMessageLoop). Each one is announced by a
// message posted to a message-only window of the toolkit's own, so that it runs in the order
// of the thread's posted messages. The main loop runs a handler when it takes out that
// message; when another loop took it out (a modal box's, or the nested one of
// toolkit::ProcessPendingEvents), the handler becomes due and the main loop runs it once the
// event that started that loop is over. A handler never runs inside another loop.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

namespace vantrel::platform::win32 {

// Runs the handler `message` announces and gives true; false for any other message.
bool RunQueuedHandlerOf(const MSG& message);

// Runs the handlers that another loop found due, in the order they were queued.
void RunDueHandlers();

// Drops every handler not run yet: a loop that has ended runs none of them.
void DropQueuedHandlers();

} // namespace vantrel::platform::win32

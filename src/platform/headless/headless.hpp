// Test access to the in-memory toolkit: what it showed, and the answers it gives.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.hpp"

namespace vantrel::headless {

enum class Shown { MessageBox, MessageDialog, OpenDialog };

// One box, dialog or page that the program showed, in order.
struct ShownRecord {
    Shown kind;
    std::string text;           // message, or the open dialog's filter
    std::string caption;        // message box caption
    unsigned flags = 0;         // message box flags, or message dialog buttons
    int dialogType = -1;        // message dialog kind
    std::string fileName;       // the open dialog's starting file name
    bool windowVisible = false; // whether the main window had been shown by then
};

struct State {
    std::vector<ShownRecord> shown;
    std::vector<std::string> openedDocuments;
    // Answers of message dialogs, in order; when none is left a dialog answers No.
    std::deque<int> dialogAnswers;
    // Answers of open dialogs: a file name to confirm, or nothing to cancel.
    std::deque<std::optional<std::string>> openDialogAnswers;
    // What the message loop does once the main form is shown and the handlers queued before
    // it ran; it returns to end the loop (handlers queued meanwhile still run).
    std::function<void(TForm&)> messageLoop;
    // What the window's events do each time a handler lets them run while it waits.
    std::function<void()> pendingEvents;
    int pendingEventRounds = 0;
    // Handlers queued for the message loop, not yet run.
    std::deque<std::function<void()>> queued;
    bool mainFormShown = false;
    bool quitRequested = false;
    int runCount = 0;
};

// The toolkit's state; Reset() starts a test afresh.
State& GetState();
void Reset();

} // namespace vantrel::headless

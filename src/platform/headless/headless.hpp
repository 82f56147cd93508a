// Test access to the in-memory toolkit: what it showed, and the answers it gives.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.hpp"

namespace vantrel::headless {

enum class Shown { MessageBox, MessageDialog, OpenDialog, FolderDialog };

// One box, dialog or page that the program showed, in order.
struct ShownRecord {
    Shown kind;
    std::string text;           // message, or the open dialog's filter
    std::string caption;        // message box caption
    unsigned flags = 0;         // message box flags, or message dialog buttons
    int dialogType = -1;        // message dialog kind
    std::string fileName;       // the open or folder dialog's starting file or folder name
    bool windowVisible = false; // whether the main window had been shown by then
};

struct State {
    std::vector<ShownRecord> shown;
    std::vector<std::string> openedDocuments;
    // Answers of message dialogs, in order; when none is left a dialog answers No.
    std::deque<int> dialogAnswers;
    // Answers of open dialogs: a file name to confirm, or nothing to cancel.
    std::deque<std::optional<std::string>> openDialogAnswers;
    // Answers of folder dialogs: a folder to confirm, or nothing to cancel (also when none is
    // left).
    std::deque<std::optional<std::string>> folderDialogAnswers;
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
    // The file a FileWatch watches (the last one started); empty when none.
    std::string watchedPath;
    // Whether FileWatch::Watch refuses every file, as for a file that does not exist.
    bool refuseWatch = false;
    // The tree a FolderWatch watches (the last one started): its root, folders and files as
    // Watch was given them; the root is empty when none is watched.
    std::string watchedRoot;
    std::vector<std::string> watchedFolders;
    std::vector<std::string> watchedFiles;
    // Whether FolderWatch::Watch refuses every tree, as for a root that does not exist.
    bool refuseFolderWatch = false;
    // The argument lists StartProgram was given, in order, including those it refused.
    std::vector<std::vector<std::string>> startedPrograms;
    // What StartProgram answers: nothing when the program started, else the reason.
    std::optional<std::string> startFailure;
    // The line colours each pane shows (none once its text changes).
    std::map<const TControl*, std::vector<TTextColour>> lineColours;
    // The tip each control shows, as its peer was last brought in line (see TControl::Hint).
    std::map<const TControl*, std::string> hints;
    // The text CopyTextToClipboard put on the clipboard last.
    std::optional<std::string> clipboard;
};

// The toolkit's state; Reset() starts a test afresh.
State& GetState();
void Reset();

// The watched file (watchedPath) was saved, or disappeared: queue the watch's callback for
// the message loop, as the systems' watches deliver theirs. Nothing happens when no file is
// watched, nor when the watch is stopped or moved to another file before the callback runs.
// After a disappearance the watch has stopped (watchedPath is empty) by the time its
// callback runs.
void AnnounceSave();
void AnnounceGone();
// Something in the watched tree (watchedRoot) changed: queue the folder watch's callback for
// the message loop, unless no tree is watched. It does not run when the watch is stopped,
// destroyed or given another tree before then.
void AnnounceFolderChange();

// Runs what was queued for the message loop, and what that queues in turn, oldest first.
void RunQueued();

// The user pressed `keys` in the form's window: runs the form's handler for them (through the
// gate, as the window's keys do). False, and nothing runs, when the form has none.
bool PressShortCut(TForm& form, TShortCut keys);
// The user chose the entry `caption` of the pane's context menu: runs its handler. False when
// the menu has no such entry.
bool ChooseMenuItem(TMemo& pane, const std::string& caption);

} // namespace vantrel::headless

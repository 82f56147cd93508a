// What a toolkit (Qt, Win32, or the in-memory one for tests) supplies to the window classes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms.hpp"

namespace vantrel::platform::toolkit {

void InitializeApplication();
// Gives `control` its peer; the parent's peer exists already.
std::unique_ptr<ControlPeer> CreatePeer(TControl& control);
// Shows the main form and dispatches events until QuitMessageLoop.
void RunMessageLoop(TForm& mainForm);
void QuitMessageLoop();
// Handles the events that are waiting and returns.
void ProcessPendingEvents();
// Runs `handler` (through the program's gate) from the message loop once it runs and has
// handled what was waiting.
void PostToMessageLoop(GatedHandler<> handler);

int ShowMessageBox(const TForm* owner, const std::string& text, const std::string& caption,
                   unsigned flags);
int ShowMessageDialog(const std::string& message, TMsgDlgType type, unsigned buttons);
bool ExecuteOpenDialog(const TForm* owner, TOpenDialog& dialog);
// The folder dialog: starts at dialog.FolderName (when it is a folder) and on a choice puts the
// chosen folder there (UTF-8, absolute) and answers true.
bool ExecuteFolderDialog(const TForm* owner, TFolderDialog& dialog);

} // namespace vantrel::platform::toolkit

// The user's shell folders, and shortcuts to the program placed in them.
#pragma once

#include <optional>
#include <string>

namespace vantrel::platform {

// The name the program's shortcuts carry, without the system's extension for them.
inline constexpr const char* kShortcutName = "perlの文法チェック";

// The folders a shortcut to the program goes into: the user's desktop, where a file can be
// dropped on it, and the place from which the file manager hands files to a program (the Send
// To folder on Windows; on Linux the user's applications folder, whose entries the file
// manager offers under "Open With").
enum class ShellFolder { Desktop, SendTo };

// The path of the user's `folder`, without a trailing separator, or nothing when the system
// names no such folder for the user. The lookup never creates a folder: a desktop folder that
// does not exist is not found. The Linux applications folder is found also before it exists,
// since saving the first entry into it creates it.
std::optional<std::string> ShellFolderPath(ShellFolder folder);

// What is appended to a folder's path to name the shortcut file in it: the path separator,
// kShortcutName and the system's extension for shortcuts.
std::string LinkFileSuffix();

// Saves a shortcut at `linkPath` that starts the program file `target`, with `description`
// (also when empty) and `workingDirectory` (none when empty). A file of that name is replaced
// without a question. Returns true when the shortcut was saved, false when any step failed;
// it throws nothing and shows nothing.
// On Linux the shortcut is a desktop entry. One saved into the applications folder of
// ShellFolderPath(SendTo) also registers the program for Perl scripts, and the folder is
// created when it is missing; it is saved under the application's id there
// (config::kApplicationId + ".desktop", whatever file name `linkPath` gives), the file id of
// the installed entry, so that the user's entry stands in for the system's and the program
// is listed once. One saved anywhere else is an executable launcher.
bool SaveShortcut(const std::string& target, const std::string& linkPath,
                  const std::string& description, const std::string& workingDirectory);

} // namespace vantrel::platform

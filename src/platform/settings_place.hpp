// Where the program keeps its settings file.
//
// A program that runs from a folder of its own (its build folder, a copied folder, the
// unpacked Windows zip) keeps the file beside itself, so that the folder carries its
// settings along. A program installed into the system's folders cannot write there: it keeps
// the file in the user's own settings folder instead ($XDG_CONFIG_HOME/vantrel on Linux,
// %APPDATA%\Vantrel on Windows). The file's name, format and keys are the same in both places.
#pragma once

#include <string>

namespace vantrel::platform {

enum class ProgramLayout {
    // The program runs from a folder of its own. On Windows a folder that cannot be written
    // (Program Files) still sends the settings to the user's folder.
    Portable,
    // The program was installed into the system's folders (the package, or an install into
    // a system prefix): the settings always go to the user's folder, also for root.
    Installed,
};

// The settings file's path without its ".ini" extension, for a program of `layout` whose file
// is `programFile`. The user's folder is made when the file goes there and it is missing. When
// the system names no folder for the user, the file stays beside the program.
std::string SettingsBasePath(const std::string& programFile, ProgramLayout layout);

// The same for the running program's file `programFile`, whose layout is Installed when the
// program was built so (config::kInstalledLayout), and on Linux also when the installed
// desktop entry lies where an install puts it, seen from the program's folder
// (config::kInstalledEntryFromProgramFolder).
std::string SettingsBasePath(const std::string& programFile);

} // namespace vantrel::platform

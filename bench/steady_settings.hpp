// The window's creation handler run as in the program's steady start: the settings file, beside
// the benchmark as it is beside the program, says the shortcuts were placed already. Without
// it the window has no settings file's path, and each check looked for its settings in the
// benchmark's working folder, a look the program never makes.
#pragma once

#include <fstream>

#include "Unit1.hpp"
#include "platform/program_file.hpp"
#include "platform/settings_place.hpp"

namespace vantrel::bench {

inline void CreateAsInSteadyStart(TForm1& form) {
    std::ofstream(platform::SettingsBasePath(platform::ProgramFilePath()) + ".ini")
        << "[start]\noption=-wc\n[program]\nshortcut=0\n";
    form.FormCreate(nullptr);
}

} // namespace vantrel::bench

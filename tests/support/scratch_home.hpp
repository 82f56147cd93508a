// A scratch folder standing in for the user's home and the program's folder, for one test.
#pragma once

#include <filesystem>
#include <string>

#include "whole_file.hpp"

namespace vantrel::testing {

class ScratchHome {
public:
    // Makes <temp>/<name>-<pid>/ with home/ (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME point into
    // it) and "program folder/" holding the program file that ProgramFilePath() reports.
    explicit ScratchHome(const std::string& name);
    ~ScratchHome();
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path Desktop() const { return Home() / "Desktop"; }
    std::filesystem::path Applications() const { return Home() / ".local/share/applications"; }
    std::filesystem::path ProgramFolder() const { return root_ / "program folder"; }
    std::filesystem::path SettingsFile() const { return ProgramFolder() / "Vantrel.ini"; }

private:
    std::filesystem::path root_;
    std::string savedHome_, savedConfig_, savedData_;
};

} // namespace vantrel::testing

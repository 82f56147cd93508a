// What the shell tests set up beyond tests/support: environment variables put back
// afterwards, file modes, and a way to run a program and collect its output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::testing {

// Sets or unsets environment variables and restores each one's earlier state when it goes.
class EnvironmentOverride {
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);

private:
    void Remember(const std::string& name);
    std::map<std::string, std::optional<std::string>> saved_;
};

// The permission bits of `path` (not following a final symbolic link).
mode_t ModeOf(const std::filesystem::path& path);

struct ProgramRun {
    int exitCode = -1; // -1 when it did not end normally
    std::string output;
};

// Starts `program` with exactly `arguments` (argument 0 first) in the folder `workingFolder`
// and collects its standard output.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder);

} // namespace vantrel::testing

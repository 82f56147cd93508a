// What the shell tests set up: a scratch folder, environment variables put back afterwards,
// small file helpers, and a way to run a program and collect its output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

// A fresh folder under the system's temporary folder, removed with all it holds. Its mode is
// 0755 so that a test that drops its privileges can still reach what lies inside.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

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

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& contents);
// The permission bits of `path` (not following a final symbolic link).
mode_t ModeOf(const std::filesystem::path& path);
// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

struct ProgramRun {
    int exitCode = -1; // -1 when it did not end normally
    std::string output;
};

// Starts `program` with exactly `arguments` (argument 0 first) in the folder `workingFolder`
// and collects its standard output.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingFolder);

} // namespace vantrel::test

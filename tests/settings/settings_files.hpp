// What the settings tests share: a scratch folder, whole-file reads and writes, and running
// a step as an unprivileged user.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
mode_t PermissionBits(const std::string& path);
// The names in `folder`, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder);

// The user and group the unprivileged steps run as.
inline constexpr uid_t kNobody = 65534;

// Runs `step` in a child process that has dropped to user and group kNobody with no
// supplementary groups, and gives back the text it returned; nothing when the rights could
// not be dropped (the tests do not run as the superuser).
std::optional<std::string> RunAsNobody(const std::function<std::string()>& step);

} // namespace vantrel::test

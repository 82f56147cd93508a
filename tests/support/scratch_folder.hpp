// A folder of a test's own under the system's temporary folder, for every suite and system.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// A fresh folder, removed with all it holds when the test ends. Where the system has POSIX
// permissions it is 0755, so that a step that drops its privileges still reaches what lies
// inside; folders a test made read-only are given their write permission back before removal.
class ScratchFolder {
public:
    // `prefix` starts the folder's name, so that a leftover shows which suite made it.
    explicit ScratchFolder(const std::string& prefix = "vantrel-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace vantrel::testing

// A folder of a test's own under the system's temporary folder, for every suite and system.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// A fresh folder, removed with all it holds when the test ends. Where the system has POSIX
// permissions it is 0755, so that a step that drops its privileges still reaches what lies
// inside; what a test made read-only is given its write permission back before removal.
class ScratchFolder {
public:
    // `prefix` starts the folder's name, so that a leftover shows which suite made it.
    explicit ScratchFolder(const std::string& prefix = "vantrel-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder's path, and that of `relative` inside it, in UTF-8.
    std::string PathText() const;
    std::string File(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

} // namespace vantrel::testing

// What the settings, shortcut and program-file tests share: a folder of their own and whole
// files, with paths in UTF-8 as the services take them.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel::testing {

// A fresh folder under the temporary folder, removed with all it holds at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const;
    // The path of `relative` (backslashes between its parts) inside the folder.
    std::string File(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

std::filesystem::path NativePath(const std::string& utf8Path);
std::string ReadBytes(const std::string& path);
// Writes the file, making its folders as needed.
void WriteBytes(const std::string& path, const std::string& bytes);
// Marks the file read-only; false when the system still lets this program write it, as Wine
// does for the superuser.
bool MakeReadOnly(const std::string& path);

} // namespace vantrel::testing

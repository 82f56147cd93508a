// Whole files read and written byte for byte, and a folder's names, for every suite.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::testing {

// The whole content of a file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// Replaces the file's content; throws std::runtime_error when it cannot be written.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
// The names in `folder`, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

} // namespace vantrel::testing

// Whole files read and written byte for byte, a folder's names, and paths in UTF-8 as the
// program's services take them, for every suite.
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

// The path named by UTF-8 text, and back. Where paths are UTF-16 (Windows) a path made from a
// narrow string would take the ANSI code page instead.
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace vantrel::testing

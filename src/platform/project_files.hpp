// This system's answers to the project rules' questions (core/project_files.hpp), and the
// facts about the user and the environment that a check's plan starts from.
#pragma once

#include "core/project_files.hpp"

#include <optional>
#include <string>

namespace vantrel::platform {

// The file system as this program sees it. Thread-safe: it keeps no state.
const core::ProjectFiles& ProjectFileSystem();

// How this system writes paths (core::kPosixPathStyle or core::kWindowsPathStyle).
const core::PathStyle& SystemPathStyle();

// The user's home folder (Linux: $HOME, else the password database; Windows: the profile
// folder), without a trailing separator; nothing when it cannot be found.
std::optional<std::string> UserHomeFolder();

// The environment's PERL5LIB as it stands (UTF-8); empty when it is not set.
std::string EnvironmentPerl5Lib();

} // namespace vantrel::platform

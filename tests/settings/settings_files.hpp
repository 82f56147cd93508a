// What the settings tests share beyond tests/support: permission bits, and running a step as
// an unprivileged user.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::testing {

mode_t PermissionBits(const std::string& path);

// The user and group the unprivileged steps run as.
inline constexpr uid_t kNobody = 65534;

// Runs `step` in a child process that has dropped to user and group kNobody with no
// supplementary groups, and gives back the text it returned; nothing when the rights could
// not be dropped (the tests do not run as the superuser).
std::optional<std::string> RunAsNobody(const std::function<std::string()>& step);

} // namespace vantrel::testing

// The user's folders as the freedesktop.org base-directory and user-dirs rules name them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform::posix {

// The user's home folder: $HOME when it holds an absolute path, else the user's entry in the
// password database. Without a trailing separator (except for "/" itself).
std::optional<std::string> HomeFolder();

// $XDG_CONFIG_HOME and $XDG_DATA_HOME when they hold an absolute path (the rules say to
// ignore a relative one), else ~/.config and ~/.local/share. Without a trailing separator.
std::optional<std::string> ConfigHome();
std::optional<std::string> DataHome();

// The folder that the line XDG_<kind>_DIR="..." of a user-dirs.dirs file (`text`) names, the
// last such line if there are several: "$HOME/..." is taken under `home`, "/..." as it stands,
// a backslash makes the character after it literal, and trailing separators are dropped.
// Nothing when no valid line names that kind.
std::optional<std::string> UserDirFromText(std::string_view text, std::string_view kind,
                                           const std::string& home);

} // namespace vantrel::platform::posix

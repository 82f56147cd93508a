// The address of a local file for a desktop's handler of addresses.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// "file://" and the absolute POSIX path `path` with every byte but the letters, digits,
// "-", ".", "_", "~" and "/" written as "%XX": the exact bytes of the name, whatever they
// are (blanks, "%", "#", "?", bytes that are not UTF-8), so that no part of it is read as
// anything but the file's name.
std::string FileUrl(std::string_view path);

} // namespace vantrel::core

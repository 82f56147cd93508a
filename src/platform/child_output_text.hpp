// How the bytes a child process writes become the program's (UTF-8) text.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::platform {

// The text of `bytes` written by a child: on Linux they are taken as they are (UTF-8); on
// Windows a console program writes in the system's ANSI code page, which is converted.
std::string TextOfChildOutput(std::string_view bytes);

} // namespace vantrel::platform

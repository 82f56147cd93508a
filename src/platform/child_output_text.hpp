// How the bytes a child process writes become the program's (UTF-8) text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::platform {

// The text of `bytes` written by a child: on Linux they are taken as they are (UTF-8); on
// Windows a console program writes in the system's ANSI code page, which is converted.
std::string TextOfChildOutput(std::string_view bytes);

// The most bytes TextOfChildOutput can make of `bytes`, wherever they stand in the child's
// output: their count on Linux; on Windows a byte of the code page's upper half may become
// three bytes of UTF-8.
std::size_t MostTextOfChildOutput(std::string_view bytes);

// Whether TextOfChildOutput takes the bytes as they are, so that the text of an output can be
// made piece by piece as it comes: on Linux; not on Windows, where a character of the code
// page may be cut between two pieces.
bool ChildOutputIsItsText();

} // namespace vantrel::platform

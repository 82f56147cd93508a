// The taint switch a script's "#!" line asks for: perl refuses to run (or check) a script
// whose "#!" line holds -T when its own command line does not hold it too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::core {

// How much of a file is read to find its first line: enough for any real "#!" line, and a
// bound for a file whose first line is a megabyte long.
inline constexpr std::size_t kFirstLineLimit = 4096;

// The first line of `head` (the start of a file): up to its "\n", a "\r" before it dropped.
std::string_view FirstLineOf(std::string_view head);

// "-T" or "-t" when `firstLine` is a "#!" line naming perl whose switches hold that letter,
// else empty. The word naming perl is the first whose last part (after '/' or '\') begins
// with "perl" ("/usr/bin/perl", "perl5.36", "perl.exe", "#!perl", "/usr/bin/env -S perl");
// the words after it that begin with "-" are its switches, up to the first that does not or
// "--". Letters are read as perl reads a cluster ("-wT" holds T): -0 and -l take the digits
// after them, and a letter that takes an argument (-I, -M, -m, -x, -i, -d, -D, -C, -e, -E,
// -F) takes the rest of its word, so "-Mstrict -T" holds T but "-MTest" does not. When both
// appear, -T wins (it is the stricter).
std::string TaintSwitchOfFirstLine(std::string_view firstLine);

} // namespace vantrel::core

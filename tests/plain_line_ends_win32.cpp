// Test programs built for Windows write their lines with a bare LF, as on Linux. CTest reads
// the list of test cases a program prints under Wine, and a CR before each line end would
// become part of every suite's name, whose filter would then select no case at all.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

[[maybe_unused]] const int kPlainLineEnds = _setmode(_fileno(stdout), _O_BINARY);

} // namespace

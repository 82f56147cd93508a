// Lets the crash test's writer stand for a system whose file systems make no unnamed files:
// this definition of open(2) takes the place of the C library's for the whole program, and
// refuses O_TMPFILE the way such a file system does once RefuseUnnamedFiles() was called.
#include "no_unnamed_files.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

namespace {

bool refuseUnnamed = false;

} // namespace

namespace vantrel::testing {

void RefuseUnnamedFiles() {
    refuseUnnamed = true;
}

} // namespace vantrel::testing

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (refuseUnnamed && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

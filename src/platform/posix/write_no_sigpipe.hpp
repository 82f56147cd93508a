// Writing to a file descriptor: to a pipe whose reader may be gone, and a whole buffer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace vantrel::platform::posix {

// write(2), retried when interrupted, except that a pipe without a reader fails with EPIPE
// and nothing else: the SIGPIPE that the system raises for it is blocked for the call and
// taken away again, so it neither ends the program nor stays pending. Any SIGPIPE that was
// already pending before the call is left as it was. Returns what write(2) returns, with
// errno as it set it.
ssize_t WriteWithoutSigpipe(int fd, const void* data, std::size_t count);

// Writes all of `data` to a blocking descriptor, as many WriteWithoutSigpipe calls as the
// descriptor needs to take it (a write may take only part). False, with errno set, when a
// write fails or takes nothing.
bool WriteAll(int fd, std::string_view data);

} // namespace vantrel::platform::posix

/*
 * Reads a file's permission bits and runs a step as an unprivileged user while the test process
 * keeps its own rights. The step runs in a forked child, which changes its identity and sends the
 * returned text back through a pipe; its exit status tells whether that text counts. The parent
 * reads the pipe to its end before it waits for the child.
 */
#include "settings_files.hpp"

#include "platform/posix/write_no_sigpipe.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace vantrel::testing {

namespace fs = std::filesystem;

namespace {

constexpr int kCannotDropExit = 3;

// The user must change last: once the superuser's user ID is gone, the process may no longer
// change its groups.
bool DropToNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

} // namespace

mode_t PermissionBits(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw std::system_error(errno, std::generic_category(), "stat " + path);
    }
    // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID
    // and sticky.
    return status.st_mode & 07777;
}

std::optional<std::string> RunAsNobody(const std::function<std::string()>& step) {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!DropToNobody()) {
            ::_exit(kCannotDropExit);
        }
        int code = 0;
        try {
            // An exception must not leave the child's branch, or the child would go on running the
            // caller's test as a second process.
            code = platform::posix::WriteAll(pipeFds[1], step()) ? 0 : 1;
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    // Reading comes before waiting because a child with more text than the pipe holds would block
    // in its write and never exit.
    std::string told;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        told.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropExit) {
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("the unprivileged step did not end normally");
    }
    return told;
}

} // namespace vantrel::testing

// The child helper's Linux part. Beyond the shared actions (tests/common/child_helper.hpp):
//   grandchild=write
//                   the grandchild writes to standard output until that fails, instead of
//                   sleeping (sleeping: for a minute)
//   close-in        closes standard input
//   fds             writes the numbers of its open descriptors, each followed by a blank
//   ignore-term     ignores SIGTERM from here on
//   signal=N        raises signal N
//   daemon=HOW      starts a process that leaves the helper's process group (HOW: setsid, or
//                   setpgrp for a group of its own in the same session; with "+fork" it forks
//                   again and the middle process ends, as a daemon does to lose its parent);
//                   the process that stays tells its id as "daemon ID\n" on standard error,
//                   then lets go of the helper's standard streams and sleeps for ever. The
//                   helper goes on once it has told.
//   tell-pid        tells the helper's own id as "child ID\n" on standard error
#include "../common/child_helper.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantrel::testing::child {

namespace {

int Descriptor(Stream stream) {
    return stream == Stream::Output ? 1 : 2;
}

void ListDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        Fail("cannot list descriptors");
    }
    std::string list;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != ::dirfd(dir)) {
            list.append(entry->d_name).append(" ");
        }
    }
    ::closedir(dir);
    WriteAll(Stream::Output, list.data(), list.size());
}

void Tell(const char* what, pid_t pid) {
    const std::string line = std::string(what) + " " + std::to_string(pid) + "\n";
    WriteAll(Stream::Error, line.data(), line.size());
}

// See daemon=HOW above. The process that stays writes a byte to `ready` once it has told its
// id, so that the helper goes on only then.
void StartDaemon(std::string_view how) {
    const bool forkAgain = how.ends_with("+fork");
    const std::string_view leave = forkAgain ? how.substr(0, how.size() - 5) : how;
    if (leave != "setsid" && leave != "setpgrp") {
        Fail("unknown daemon: " + std::string(how));
    }
    int ready[2];
    if (::pipe(ready) != 0) {
        Fail("pipe failed");
    }
    const pid_t first = ::fork();
    if (first < 0) {
        Fail("fork failed");
    }
    if (first == 0) {
        ::close(ready[0]);
        if ((leave == "setsid" ? ::setsid() : ::setpgid(0, 0)) < 0) {
            Fail("cannot leave the group");
        }
        if (forkAgain) {
            const pid_t second = ::fork();
            if (second < 0) {
                Fail("fork failed");
            }
            if (second > 0) {
                std::_Exit(0);
            }
        }
        Tell("daemon", ::getpid());
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) {
            Fail("cannot tell the helper");
        }
        ::close(ready[1]);
        const int nothing = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(nothing, fd);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char byte;
    if (::read(ready[0], &byte, 1) != 1) {
        Fail("the daemon did not start");
    }
    ::close(ready[0]);
    if (forkAgain) {
        ::waitpid(first, nullptr, 0); // the middle process, which has ended
    }
}

} // namespace

void Fail(std::string_view what) {
    const std::string text = "child_helper: " + std::string(what) + "\n";
    if (::write(2, text.data(), text.size()) < 0) {
    }
    std::_Exit(100);
}

void WriteAll(Stream to, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(Descriptor(to), data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("write failed");
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

std::size_t ReadInput(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(0, buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            Fail("read failed");
        }
    }
}

void Sleep(std::optional<unsigned long long> milliseconds) {
    if (!milliseconds) {
        for (;;) {
            ::pause();
        }
    }
    ::usleep(static_cast<useconds_t>(*milliseconds * 1000));
}

unsigned long long StartGrandchild(std::string_view how) {
    if (how != "sleep" && how != "write") {
        Fail("unknown grandchild: " + std::string(how));
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        if (how == "sleep") {
            ::sleep(60);
        } else {
            const std::string line(4096, 'g');
            while (::write(1, line.data(), line.size()) > 0) {
            }
        }
        std::_Exit(0);
    }
    return static_cast<unsigned long long>(pid);
}

unsigned long long OwnProcessId() {
    return static_cast<unsigned long long>(::getpid());
}

void EndWith(unsigned long long code) {
    std::exit(static_cast<int>(code));
}

bool SystemAction(std::string_view name, std::string_view value, std::span<const std::string>) {
    if (name == "close-in") {
        ::close(0);
    } else if (name == "fds") {
        ListDescriptors();
    } else if (name == "ignore-term") {
        ::signal(SIGTERM, SIG_IGN);
    } else if (name == "daemon") {
        StartDaemon(value);
    } else if (name == "tell-pid") {
        Tell("child", ::getpid());
    } else if (name == "signal") {
        const int signal = static_cast<int>(Number(value));
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    } else {
        return false;
    }
    return true;
}

} // namespace vantrel::testing::child

int main(int argc, char** argv) {
    return vantrel::testing::child::RunActions(std::vector<std::string>(argv, argv + argc));
}

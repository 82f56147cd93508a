// A child program for the runner's tests. Its arguments are actions, done in order:
//   out=N[/C]       writes N pattern bytes to standard output, C bytes per write (default: N)
//   err=N[/C]       the same on standard error
//   both=N/C        N pattern bytes to each of standard output and error, C bytes per write,
//                   alternating between the two
//   say=TEXT        writes TEXT to standard output; shout=TEXT to standard error
//   echo            copies standard input to standard output up to its end
//   close-in        closes standard input
//   sleep=MS        sleeps MS milliseconds
//   fds             writes the numbers of its open descriptors, each followed by a blank
//   args            writes every argument after this one, each followed by a NUL byte, and
//                   ends (they are not actions)
//   grandchild=sleep|write
//                   starts a process of its own that inherits its descriptors and sleeps for
//                   a minute, or writes to standard output until that fails; tells its pid
//                   as "grandchild PID\n" on standard error
//   ignore-term     ignores SIGTERM from here on
//   pid=PATH        writes its process id to the file PATH
//   exit=CODE       ends with CODE; signal=N raises signal N
// With no exit action it ends with 0 after the last action.
#include "byte_pattern.hpp"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vantrel::testing::PatternByte;
using vantrel::testing::PatternStream;

[[noreturn]] void Fail(std::string_view what) {
    const std::string text = "child_helper: " + std::string(what) + "\n";
    if (::write(2, text.data(), text.size()) < 0) {
    }
    std::_Exit(100);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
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

void WriteText(int fd, std::string_view text) {
    WriteAll(fd, text.data(), text.size());
}

std::size_t Number(std::string_view text) {
    std::size_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            Fail("not a number: " + std::string(text));
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// "N" or "N/C", C defaulting to N.
void SizeAndChunk(std::string_view text, std::size_t& size, std::size_t& chunk) {
    const std::size_t slash = text.find('/');
    size = Number(text.substr(0, slash));
    chunk = slash == std::string_view::npos ? size : Number(text.substr(slash + 1));
    if (chunk == 0) {
        chunk = 1;
    }
}

// Writes the pattern of `stream` from `offset` on, `count` bytes, to `fd`.
void WritePattern(int fd, PatternStream stream, std::size_t offset, std::size_t count) {
    std::string chunk(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        chunk[i] = PatternByte(stream, offset + i);
    }
    WriteAll(fd, chunk.data(), chunk.size());
}

void WritePatterns(std::string_view sizes, bool toOutput, bool toError) {
    std::size_t size = 0;
    std::size_t chunk = 0;
    SizeAndChunk(sizes, size, chunk);
    for (std::size_t offset = 0; offset < size; offset += chunk) {
        const std::size_t count = std::min(chunk, size - offset);
        if (toOutput) {
            WritePattern(1, PatternStream::Output, offset, count);
        }
        if (toError) {
            WritePattern(2, PatternStream::Error, offset, count);
        }
    }
}

// Copies standard input to standard output up to its end.
void Echo() {
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(0, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("read failed");
        }
        if (n == 0) {
            return;
        }
        WriteAll(1, buffer.data(), static_cast<std::size_t>(n));
    }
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
    WriteText(1, list);
}

void StartGrandchild(std::string_view what) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        Fail("fork failed");
    }
    if (pid == 0) {
        if (what == "sleep") {
            ::sleep(60);
        } else {
            const std::string line(4096, 'g');
            while (::write(1, line.data(), line.size()) > 0) {
            }
        }
        std::_Exit(0);
    }
    WriteText(2, "grandchild " + std::to_string(pid) + "\n");
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view action = argv[i];
        const std::size_t equals = action.find('=');
        const std::string_view name = action.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : action.substr(equals + 1);
        if (name == "out" || name == "err" || name == "both") {
            WritePatterns(value, name != "err", name != "out");
        } else if (name == "say") {
            WriteText(1, value);
        } else if (name == "shout") {
            WriteText(2, value);
        } else if (name == "echo") {
            Echo();
        } else if (name == "close-in") {
            ::close(0);
        } else if (name == "sleep") {
            ::usleep(static_cast<useconds_t>(Number(value) * 1000));
        } else if (name == "fds") {
            ListDescriptors();
        } else if (name == "args") {
            for (int j = i + 1; j < argc; ++j) {
                WriteAll(1, argv[j], std::strlen(argv[j]) + 1);
            }
            return 0;
        } else if (name == "grandchild") {
            StartGrandchild(value);
        } else if (name == "ignore-term") {
            ::signal(SIGTERM, SIG_IGN);
        } else if (name == "pid") {
            const std::string path(value);
            const std::string pid = std::to_string(::getpid());
            FILE* file = std::fopen(path.c_str(), "w");
            if (file == nullptr || std::fputs(pid.c_str(), file) < 0 || std::fclose(file) != 0) {
                Fail("cannot write " + path);
            }
        } else if (name == "exit") {
            return static_cast<int>(Number(value));
        } else if (name == "signal") {
            ::signal(static_cast<int>(Number(value)), SIG_DFL);
            ::raise(static_cast<int>(Number(value)));
        } else {
            Fail("unknown action: " + std::string(action));
        }
    }
    return 0;
}

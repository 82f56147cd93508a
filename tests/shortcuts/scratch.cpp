/*
 * Changes environment variables and puts them back, reads a file's mode bits, and runs a program
 * while collecting its output. Set and Unset go through Remember first, so saved_ holds the state
 * the destructor restores. RunProgram forks a child that writes into a pipe, reads until the pipe
 * ends and only then waits for the exit status.
 */
#include "scratch.hpp"

#include "platform/posix/unique_fd.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vantrel::testing {

namespace fs = std::filesystem;

EnvironmentOverride::~EnvironmentOverride() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

void EnvironmentOverride::Remember(const std::string& name) {
    // Only the first state counts: after Set("HOME", a) and Set("HOME", b) the value before a
    // comes back.
    if (saved_.contains(name)) {
        return;
    }
    const char* value = std::getenv(name.c_str());
    saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void EnvironmentOverride::Set(const std::string& name, const std::string& value) {
    Remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void EnvironmentOverride::Unset(const std::string& name) {
    Remember(name);
    ::unsetenv(name.c_str());
}

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot stat " + path.string());
    }
    return status.st_mode & 07777;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const fs::path& workingFolder) {
    int pipeFds[2];
    // O_CLOEXEC closes both pipe ends in the started program; the copy dup2 makes on descriptor 1
    // stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    platform::posix::UniqueFd readEnd(pipeFds[0]);
    platform::posix::UniqueFd writeEnd(pipeFds[1]);
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::dup2(writeEnd.Get(), 1) < 0 || ::chdir(workingFolder.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // While the parent held its own write end, read would never report the end of the output.
    writeEnd.Reset();
    ProgramRun run;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
        if (got > 0) {
            run.output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    int status = 0;
    // exitCode stays -1 when fork failed or a signal ended the child.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

} // namespace vantrel::testing

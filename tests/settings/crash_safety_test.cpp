// A writer killed at any moment leaves the settings file whole: the old text or the new one.
#include "crash_values.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace vantrel::test {
namespace {

constexpr int kKills = 200;
constexpr auto kTimeBound = std::chrono::seconds(60);
constexpr int kReadyTimeoutMs = 10000;
constexpr int kLongestDelayUs = 3000;

// Starts the writer; `ready` is the read end of its standard output.
pid_t StartWriter(const std::string& base, int first, int& ready) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::string firstText = std::to_string(first);
    char* argv[] = {const_cast<char*>(VANTREL_SETTINGS_WRITER), const_cast<char*>(base.c_str()),
                    firstText.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, VANTREL_SETTINGS_WRITER, &actions, nullptr, argv, environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ready = pipeFds[0];
    return pid;
}

bool WaitReady(int fd) {
    pollfd poller{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&poller, 1, kReadyTimeoutMs) == 1 && ::read(fd, &byte, 1) == 1 && byte == 'r';
}

TEST(CrashSafetyTest, KilledWriterLeavesOneWholeFile) {
    ScratchFolder folder;
    const std::string base = folder.File("Vantrel");
    const std::string file = base + ".ini";
    const std::string whole[2] = {CrashFile(0), CrashFile(1)};
    WriteBytes(file, whole[0]);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);

    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    int kills = 0;
    while (kills < kKills && std::chrono::steady_clock::now() < deadline) {
        int ready = -1;
        const pid_t writer = StartWriter(base, kills % 2, ready);
        ASSERT_GT(writer, 0) << "cannot start the writer";
        const bool started = WaitReady(ready);
        if (started) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        ::kill(writer, SIGKILL);
        ::close(ready);
        int status = 0;
        while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
        }
        ++kills;
        ASSERT_TRUE(started) << "the writer never stored its first value";

        const std::string now = ReadBytes(file);
        ASSERT_TRUE(now == whole[0] || now == whole[1])
            << "after kill " << kills << " the file holds " << now.size() << " bytes";
    }
    EXPECT_GE(kills, kKills / 4) << "too few kills in the time given";

    // Each kill may leave the fresh file of the store it cut short, and nothing else.
    int leftovers = 0;
    for (const std::string& name : Names(folder.Path())) {
        if (name == "Vantrel.ini") {
            continue;
        }
        ++leftovers;
        EXPECT_TRUE(name.starts_with(".Vantrel.ini.") && name.ends_with(".tmp")) << name;
    }
    EXPECT_LE(leftovers, kills);
    EXPECT_GT(leftovers, 0) << "no kill landed inside a store: the test proved nothing";
}

} // namespace
} // namespace vantrel::test

// A writer killed at any moment leaves the settings file whole: the old text or the new one;
// and no temporary file of its stores lasts beyond the next start.
#include "ToolUnit.hpp"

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
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::testing {
namespace {

// Every round starts a writer and kills it: the count, not the time, bounds the test.
constexpr int kKills = 200;
// Only keeps a writer that never gets going from holding the test: long enough for any load.
constexpr int kReadyTimeoutMs = 60000;
constexpr int kLongestDelayUs = 3000;

// How the writer makes its temporaries: unnamed where the file system makes them (as it does
// where the tests run), or named from the start, as on a file system that makes none.
enum class Temporaries { AsTheSystemOffers, Named };

const char* NameOf(Temporaries temporaries) {
    return temporaries == Temporaries::Named ? "NamedTemporaries" : "UnnamedTemporaries";
}

void PrintTo(Temporaries temporaries, std::ostream* out) {
    *out << NameOf(temporaries);
}

// Starts the writer; `ready` is the read end of its standard output.
pid_t StartWriter(const std::string& base, int first, Temporaries temporaries, int& ready) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::string firstText = std::to_string(first);
    char named[] = "named";
    char* argv[] = {const_cast<char*>(VANTREL_SETTINGS_WRITER), const_cast<char*>(base.c_str()),
                    firstText.data(), temporaries == Temporaries::Named ? named : nullptr, nullptr};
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

// The names in `folder` other than the settings file's, each checked to be a temporary of
// its stores.
std::vector<std::string> LeftOver(const std::filesystem::path& folder) {
    std::vector<std::string> others;
    for (const std::string& name : NamesIn(folder)) {
        if (name != "Vantrel.ini") {
            EXPECT_TRUE(name.starts_with(".Vantrel.ini.") && name.ends_with(".tmp")) << name;
            others.push_back(name);
        }
    }
    return others;
}

class CrashSafetyTest : public ::testing::TestWithParam<Temporaries> {};

TEST_P(CrashSafetyTest, KilledWriterLeavesOneWholeFileAndNoTemporaryLasts) {
    ScratchFolder folder;
    const std::string base = folder.File("Vantrel");
    const std::string file = base + ".ini";
    const std::string whole[2] = {CrashFile(0), CrashFile(1)};
    WriteWholeFile(file, whole[0]);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);

    int kills = 0;
    int killsLeavingATemporary = 0;
    while (kills < kKills) {
        int ready = -1;
        const pid_t writer = StartWriter(base, kills % 2, GetParam(), ready);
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
        ASSERT_TRUE(started) << "writer " << kills << " had not stored its first value "
                             << kReadyTimeoutMs / 1000 << " s after its start";

        const std::string now = ReadWholeFile(file);
        ASSERT_TRUE(now == whole[0] || now == whole[1])
            << "after kill " << kills << " the file holds " << now.size() << " bytes";
        // What the last writer left; the next one clears it away before its first store.
        killsLeavingATemporary += LeftOver(folder.Path()).empty() ? 0 : 1;
    }
    if (GetParam() == Temporaries::Named) {
        EXPECT_GT(killsLeavingATemporary, 0)
            << "no kill landed inside a store: the test proved nothing";
    }

    // The next start reads the settings, and nothing but the settings file is left.
    ReadIniString(base, kCrashSection, kCrashKey, "");
    EXPECT_EQ(LeftOver(folder.Path()), std::vector<std::string>{})
        << killsLeavingATemporary << " kills had left a temporary";
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashSafetyTest,
                         ::testing::Values(Temporaries::AsTheSystemOffers, Temporaries::Named),
                         [](const ::testing::TestParamInfo<Temporaries>& info) {
                             return NameOf(info.param);
                         });

} // namespace
} // namespace vantrel::testing

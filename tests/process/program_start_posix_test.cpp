// Starting programs on Linux with real children: a shell started by name (through PATH)
// writes what it was given and what it got from this program into a file.
#include "platform/program_start.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::platform {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Where the child writes, and which descriptor of this program it must not have.
// It writes, each ending in NUL: its process id, its process group, what its input is, whether
// it has descriptor `fd`, then each argument it got. The file appears whole (renamed).
constexpr const char* kReporter = R"sh(out=$1; fd=$2; shift 2
{ printf '%s\0' "$$" "$(cut -d' ' -f5 /proc/$$/stat)" "$(readlink /proc/$$/fd/0)"
  if [ -e "/proc/$$/fd/$fd" ]; then printf 'has fd\0'; else printf 'no fd\0'; fi
  for a; do printf '%s\0' "$a"; done; } > "$out.part" && mv "$out.part" "$out")sh";

// A descriptor number well above what the shell uses for its own redirections.
constexpr int kLeakedFd = 57;

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Starts the reporter with `arguments` and gives what it wrote.
    Strings Report(const Strings& arguments) {
        const std::string out = (folder_ / "report").string();
        Strings command{"sh", "-c", kReporter, "sh", out, std::to_string(kLeakedFd)};
        command.insert(command.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(StartProgram(command), std::nullopt);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        std::ifstream file(out, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::filesystem::remove(out);
        Strings fields;
        std::string field;
        for (const char c : bytes.str()) {
            if (c == '\0')
                fields.push_back(std::exchange(field, {}));
            else
                field += c;
        }
        return fields;
    }

    std::filesystem::path folder_;
};

TEST_F(ProgramStartTest, EachArgumentArrivesWholeWithoutAShell) {
    const Strings arguments{
        "/home/u/my script.pl",
        R"(say "hi")",
        "it's",
        "a;b && rm -rf ~",
        "$HOME `id` $(id)",
        "*",
        "",
        "line\nbreak",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.pl",
        "\\",
    };
    const Strings report = Report(arguments);
    ASSERT_EQ(report.size(), 4 + arguments.size());
    EXPECT_EQ(Strings(report.begin() + 4, report.end()), arguments);
}

TEST_F(ProgramStartTest, TheProgramRunsApartFromThisOne) {
    // A descriptor opened without close-on-exec, as a library might.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::dup2(fds[1], kLeakedFd), kLeakedFd);
    const Strings report = Report({});
    ::close(kLeakedFd);
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_EQ(report.size(), 4U);
    const pid_t pid = std::stoi(report[0]);
    EXPECT_EQ(report[1], report[0]) << "leads a process group of its own";
    EXPECT_NE(std::stoi(report[1]), ::getpgrp());
    EXPECT_EQ(report[2], "/dev/null");
    EXPECT_EQ(report[3], "no fd");

    // Once it has ended, nothing of it stays behind: a zombie would still answer signal 0.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_NE(::kill(pid, 0), 0);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ProgramStartTest, GivesTheSystemsReasonWhenItCannotStart) {
    const std::string notExecutable = (folder_ / "script.pl").string();
    std::ofstream(notExecutable) << "print 1;\n";
    ::chmod(notExecutable.c_str(), 0644);
    struct Case {
        Strings arguments;
        std::string reason;
    };
    const Case cases[] = {
        {{"vantrel-no-such-program", "a.pl"}, "No such file or directory"},
        {{(folder_ / "missing" / "editor").string()}, "No such file or directory"},
        {{notExecutable}, "Permission denied"},
        {{""}, "No such file or directory"},
        {{}, "Invalid argument"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartProgram(c.arguments), c.reason)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

} // namespace
} // namespace vantrel::platform

// The folder watch on Linux with a real tree, Qt's event loop running while the notices come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <string>

#include "folder_watch_contract.hpp"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

struct QtSystem {
    // Longer than the watch's settle time, with room for a slow machine.
    static constexpr std::chrono::milliseconds kQuietSpell = 900ms;

    static void RunEventsFor(std::chrono::milliseconds span) {
        QEventLoop loop;
        QTimer::singleShot(span, &loop, &QEventLoop::quit);
        loop.exec();
    }
    static void WriteInPlace(const std::string& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    static void Rename(const std::string& from, const std::string& to) {
        std::filesystem::rename(from, to);
    }
    static void Remove(const std::string& path) { std::filesystem::remove(path); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FolderWatchContract, QtSystem);

} // namespace vantrel::testing

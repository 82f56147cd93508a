// The file watch on Linux with real files, Qt's event loop running while the notices come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "file_watch_contract.hpp"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

// Gives the shared file watch contract its means on Linux: changes made directly to real files,
// and a Qt event loop that runs for a set time so that notices can be delivered. It holds no
// state, as all its members are static.
struct QtSystem {
    // How long a notice that must not come is waited for.
    static constexpr std::chrono::milliseconds kQuietSpell = 700ms;
    static constexpr std::chrono::milliseconds kShortSpell = 300ms;

    static void RunEventsFor(std::chrono::milliseconds span) {
        QEventLoop loop;
        // The timer is set before exec, which blocks until quit is called; without it the loop
        // would not return.
        QTimer::singleShot(span, &loop, &QEventLoop::quit);
        loop.exec();
    }
    static void WriteInPlace(const std::string& path, std::initializer_list<std::string> parts) {
        // Without O_CREAT the file must already exist. Truncating keeps the same file, unlike a
        // rename over it, and leaves it empty until the first part is written.
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        bool first = true;
        for (const std::string& part : parts) {
            // The pause falls only between parts, so three parts take about 80 ms with the file
            // incomplete meanwhile.
            if (!first)
                std::this_thread::sleep_for(40ms);
            first = false;
            ASSERT_EQ(::write(fd, part.data(), part.size()), static_cast<ssize_t>(part.size()));
        }
        ::close(fd);
    }
    static void Rename(const std::string& from, const std::string& to) {
        std::filesystem::rename(from, to);
    }
    static void Remove(const std::string& path) { std::filesystem::remove(path); }
    static std::string MissingFolderPath(const ScratchFolder& folder) {
        return folder.File("no/such/x.pl");
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FileWatchContract, QtSystem);

} // namespace vantrel::testing

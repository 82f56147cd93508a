// The file watch on Linux with real files, saved the ways editors save them, and Qt's event
// loop run until the expected notice comes or a generous deadline passes.
#include "platform/file_watch.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far more than the settle time: the 0.5 s promise is measured by hand, not here.
constexpr auto kNoticeDeadline = 2s;
// How long a notice that must not come is waited for.
constexpr auto kQuietSpell = 700ms;

void RunEventsFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunEventsUntil(const std::function<bool()>& done, Clock::duration deadline = kNoticeDeadline) {
    const Clock::time_point end = Clock::now() + deadline;
    while (!done() && Clock::now() < end)
        RunEventsFor(10ms);
    return done();
}

// Writes `parts` into the file in place, truncating it first, with a pause between the
// writes shorter than the settle time, as an editor that writes in pieces does.
void WriteInPlace(const std::string& path, std::initializer_list<std::string> parts) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    bool first = true;
    for (const std::string& part : parts) {
        if (!first)
            std::this_thread::sleep_for(40ms);
        first = false;
        ASSERT_EQ(::write(fd, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    }
    ::close(fd);
}

// Writes a temporary beside the file and renames it over the file.
void ReplaceByRename(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp~";
    testing::WriteWholeFile(temporary, bytes);
    std::filesystem::rename(temporary, path);
}

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteWholeFile(file_, "print 1;\n"); }

    testing::ScratchFolder folder_{"vantrel-file-watch"};
    std::string file_ = folder_.File("script.pl");
    int saves_ = 0;
    int gone_ = 0;
    FileWatch watch_{[this] { ++saves_; }, [this] { ++gone_; }};
};

TEST_F(FileWatchTest, ReportsEachSaveOnceHoweverTheEditorWritesIt) {
    struct Save {
        const char* name;
        std::function<void(const std::string&)> save;
    };
    const Save saves[] = {
        {"in place, truncated then written in three pieces",
         [](const std::string& path) {
             WriteInPlace(path, {"print ", "2", ";\n"});
         }},
        {"a temporary renamed over it",
         [](const std::string& path) { ReplaceByRename(path, "print 3;\n"); }},
        // After a rename the path names another file: writes to that one count too.
        {"in place again after the rename",
         [](const std::string& path) { WriteInPlace(path, {"print 4;\n"}); }},
        {"the same bytes written again", // only the modification time differs
         [](const std::string& path) { WriteInPlace(path, {"print 4;\n"}); }},
        {"deleted and written anew at once",
         [](const std::string& path) {
             std::filesystem::remove(path);
             testing::WriteWholeFile(path, "print 5;\n");
         }},
    };
    ASSERT_TRUE(watch_.Watch(file_));
    int expected = 0;
    for (const Save& save : saves) {
        save.save(file_);
        ++expected;
        EXPECT_TRUE(RunEventsUntil([&] { return saves_ >= expected; })) << save.name;
        RunEventsFor(kQuietSpell);
        EXPECT_EQ(saves_, expected) << save.name << ": one save, one notice";
    }
    EXPECT_EQ(gone_, 0);
    EXPECT_EQ(watch_.Path(), file_);
}

TEST_F(FileWatchTest, TwoSavesASecondApartGiveTwoNotices) {
    ASSERT_TRUE(watch_.Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    RunEventsFor(1s); // the window's loop runs meanwhile
    WriteInPlace(file_, {"print 3;\n"});
    EXPECT_TRUE(RunEventsUntil([&] { return saves_ == 2; }));
    RunEventsFor(kQuietSpell);
    EXPECT_EQ(saves_, 2);
}

TEST_F(FileWatchTest, IsQuietWithoutASave) {
    ASSERT_TRUE(watch_.Watch(file_));
    // Reading the file, and other files coming and going in its folder, are no save.
    EXPECT_EQ(testing::ReadWholeFile(file_), "print 1;\n");
    testing::WriteWholeFile(folder_.File("other.pl"), "x");
    std::filesystem::rename(folder_.File("other.pl"), folder_.File("other2.pl"));
    std::filesystem::remove(folder_.File("other2.pl"));
    RunEventsFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(gone_, 0);
}

TEST_F(FileWatchTest, AFileThatGoesStopsTheWatch) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> remove;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
        {"renamed away",
         [](const std::string& path) { std::filesystem::rename(path, path + ".old"); }},
    };
    for (const Case& c : cases) {
        saves_ = gone_ = 0;
        testing::WriteWholeFile(file_, "print 1;\n");
        ASSERT_TRUE(watch_.Watch(file_)) << c.name;
        c.remove(file_);
        EXPECT_TRUE(RunEventsUntil([&] { return gone_ == 1; })) << c.name;
        EXPECT_EQ(saves_, 0) << c.name;
        EXPECT_EQ(watch_.Path(), "") << c.name;
        // Nothing more once it has gone, even when the file comes back.
        testing::WriteWholeFile(file_, "print 2;\n");
        RunEventsFor(kQuietSpell);
        EXPECT_EQ(saves_, 0) << c.name;
        EXPECT_EQ(gone_, 1) << c.name;
    }
}

TEST_F(FileWatchTest, NothingAfterStopOrForAFileNoLongerWatched) {
    ASSERT_TRUE(watch_.Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    watch_.Stop(); // within the settle time of that save: it is not reported either
    EXPECT_EQ(watch_.Path(), "");
    WriteInPlace(file_, {"print 3;\n"});
    RunEventsFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);

    const std::string other = folder_.File("other.pl");
    testing::WriteWholeFile(other, "print 1;\n");
    ASSERT_TRUE(watch_.Watch(file_));
    ASSERT_TRUE(watch_.Watch(other));
    EXPECT_EQ(watch_.Path(), other);
    WriteInPlace(file_, {"print 4;\n"});
    std::filesystem::remove(file_);
    RunEventsFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(gone_, 0);
    WriteInPlace(other, {"print 2;\n"});
    EXPECT_TRUE(RunEventsUntil([&] { return saves_ == 1; }));
}

TEST_F(FileWatchTest, RefusesWhatItCannotWatch) {
    const std::string cases[] = {"", folder_.File("missing.pl"), folder_.File("no/such/x.pl")};
    for (const std::string& path : cases) {
        ASSERT_TRUE(watch_.Watch(file_));
        EXPECT_FALSE(watch_.Watch(path)) << path;
        EXPECT_EQ(watch_.Path(), "") << path;
        WriteInPlace(file_, {"print 2;\n"}); // the earlier file is no longer watched
        RunEventsFor(300ms);
        EXPECT_EQ(saves_, 0) << path;
    }
}

TEST_F(FileWatchTest, ACallbackMayEndTheWatch) {
    // The window may drop its watch when told the file was saved or has gone.
    std::unique_ptr<FileWatch> watch;
    int calls = 0;
    auto end = [&] {
        ++calls;
        watch.reset();
    };
    watch = std::make_unique<FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    EXPECT_TRUE(RunEventsUntil([&] { return calls == 1; }));

    watch = std::make_unique<FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(file_));
    std::filesystem::remove(file_);
    EXPECT_TRUE(RunEventsUntil([&] { return calls == 2; }));
    RunEventsFor(300ms);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace vantrel::platform

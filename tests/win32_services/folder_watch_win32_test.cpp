// The folder watch on Windows with a real folder tree, the thread's messages pumped while the
// notices come.
#include "platform/folder_watch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

using namespace std::chrono_literals;

// How long a call that must not come is waited for: well past the settle time.
constexpr std::chrono::milliseconds kQuietSpell = 900ms;

void RunEventsFor(std::chrono::milliseconds span) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(span.count());
    MSG message;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
    }
}

// Runs events until `done`; whether it is done. The deadline only keeps a watch that never
// calls from holding the suite, and is no measure of it.
bool RunEventsUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < end)
        RunEventsFor(10ms);
    return done();
}

class FolderWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Path("lib\\Deep"));
        Write("a.pl", "print 1;\n");
        Write("lib\\B.pm", "1;\n");
    }

    std::filesystem::path Path(const std::string& relative) const {
        return testing::PathFromUtf8(folder_.File(relative));
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        testing::WriteWholeFile(Path(relative), bytes);
    }
    // Writes the file again in place: truncated, then written, its handle kept open between.
    void WriteInPlace(const std::string& relative, const std::string& bytes) const {
        const HANDLE file =
            ::CreateFileW(Path(relative).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << relative;
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    // Watches the tree of `root` as the program does: with its folders listed.
    bool WatchTree(const std::string& root) {
        std::vector<std::string> folders{root};
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(testing::PathFromUtf8(root), error))
            if (entry.is_directory())
                folders.push_back(testing::Utf8FromPath(entry.path()));
        return watch_->Watch(root, folders, {});
    }
    // The calls that `change` brings, counted until the watch has been quiet for a while;
    // when one is expected, the first one is waited for.
    int CallsAfter(const std::function<void()>& change, bool expected = true) {
        const int before = calls_;
        change();
        if (expected)
            RunEventsUntil([&] { return calls_ > before; });
        RunEventsFor(kQuietSpell);
        return calls_ - before;
    }

    testing::ScratchFolder folder_{"vantrel-folder-watch"};
    std::string root_ = folder_.PathText();
    int calls_ = 0;
    DWORD callingThread_ = 0;
    std::unique_ptr<FolderWatch> watch_ = std::make_unique<FolderWatch>([this] {
        ++calls_;
        callingThread_ = ::GetCurrentThreadId();
    });
};

// Whatever changes anywhere in the tree is one call, from the thread that made the watch.
TEST_F(FolderWatchTest, EachChangeInTheTreeIsOneCall) {
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a file written in place", [&] { WriteInPlace("a.pl", "print 2;\n"); }},
        {"a file in a subfolder written in place", [&] { WriteInPlace("lib\\B.pm", "2;\n"); }},
        {"a temporary renamed over a file",
         [&] {
             Write("a.pl.tmp~", "print 3;\n");
             ASSERT_TRUE(::MoveFileExW(Path("a.pl.tmp~").c_str(), Path("a.pl").c_str(),
                                       MOVEFILE_REPLACE_EXISTING));
         }},
        {"a new file two folders down", [&] { Write("lib\\Deep\\C.pm", "1;\n"); }},
        {"a new folder", [&] { std::filesystem::create_directory(Path("t")); }},
        {"a new file in the new folder", [&] { Write("t\\basic.t", "1;\n"); }},
        {"a file deleted", [&] { ASSERT_TRUE(::DeleteFileW(Path("lib\\B.pm").c_str())); }},
        {"a folder renamed",
         [&] {
             ASSERT_TRUE(::MoveFileW(Path("lib\\Deep").c_str(), Path("lib\\Shallow").c_str()));
         }},
    };
    ASSERT_TRUE(WatchTree(root_));
    EXPECT_EQ(watch_->Root(), root_);
    for (const Change& change : changes) {
        EXPECT_EQ(CallsAfter(change.make), 1) << change.name;
        EXPECT_EQ(callingThread_, ::GetCurrentThreadId()) << change.name;
    }
    EXPECT_EQ(CallsAfter([] {}, false), 0) << "nothing changed";
}

// A checkout writes hundreds of files at once: one call after the last, unless the machine held
// the writer back for about the settle time between two writes, each of which may make one
// more.
TEST_F(FolderWatchTest, ABurstOfWritesIsOneCall) {
    ASSERT_TRUE(WatchTree(root_));
    int slowGaps = 0;
    const int calls = CallsAfter([&] {
        ULONGLONG last = ::GetTickCount64();
        for (int i = 0; i < 200; ++i) {
            Write((i % 2 == 0 ? "lib\\f" : "f") + std::to_string(i) + ".pl", "1;\n");
            const ULONGLONG now = ::GetTickCount64();
            if (now - last >= FolderWatch::kSettleMilliseconds / 2)
                ++slowGaps;
            last = now;
        }
    });
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 1 + slowGaps);
}

// A change is dropped by Stop and by the watch's end, whether its call was still settling or
// already on its way to the window's thread; so are all later ones. The callback itself may
// end the watch.
TEST_F(FolderWatchTest, NothingAfterStopOrTheWatchsEnd) {
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"Stop", [&] { watch_->Stop(); }},
        {"the watch's end", [&] { watch_.reset(); }},
    };
    // How long the change is left before the end, the thread's messages not handled meanwhile.
    const struct {
        const char* name;
        DWORD milliseconds;
    } moments[] = {{"while settling", 0}, {"on its way", FolderWatch::kSettleMilliseconds + 400}};
    for (const Ending& ending : endings) {
        for (const auto& moment : moments) {
            if (!watch_)
                watch_ = std::make_unique<FolderWatch>([this] { ++calls_; });
            ASSERT_TRUE(WatchTree(root_));
            WriteInPlace("a.pl", "print 2;\n");
            ::Sleep(moment.milliseconds);
            ending.end();
            if (watch_) {
                EXPECT_EQ(watch_->Root(), "");
            }
            WriteInPlace("a.pl", "print 3;\n");
            RunEventsFor(kQuietSpell);
            EXPECT_EQ(calls_, 0) << ending.name << ", " << moment.name;
        }
    }

    int ended = 0;
    watch_ = std::make_unique<FolderWatch>([&] {
        ++ended;
        watch_.reset();
    });
    ASSERT_TRUE(WatchTree(root_));
    WriteInPlace("a.pl", "print 5;\n");
    EXPECT_TRUE(RunEventsUntil([&] { return ended > 0; }));
    EXPECT_EQ(watch_, nullptr);
    WriteInPlace("a.pl", "print 6;\n");
    RunEventsFor(kQuietSpell);
    EXPECT_EQ(ended, 1) << "after the callback ended the watch";
}

// Only a folder can be watched; a new root replaces the one before.
TEST_F(FolderWatchTest, WatchesOneFolderAtATime) {
    for (const std::string& root : {std::string(), folder_.File("none"), folder_.File("a.pl")}) {
        EXPECT_FALSE(watch_->Watch(root, {}, {})) << root;
        EXPECT_EQ(watch_->Root(), "") << root;
    }
    const std::string other = folder_.File("lib\\Deep");
    ASSERT_TRUE(WatchTree(root_));
    ASSERT_TRUE(WatchTree(other));
    EXPECT_EQ(watch_->Root(), other);
    EXPECT_EQ(CallsAfter([&] { WriteInPlace("a.pl", "print 2;\n"); }, false), 0)
        << "outside the root";
    EXPECT_EQ(CallsAfter([&] { Write("lib\\Deep\\C.pm", "1;\n"); }), 1) << "inside the root";
    // A watch that could not be set up leaves none behind.
    EXPECT_FALSE(watch_->Watch(folder_.File("none"), {}, {}));
    EXPECT_EQ(CallsAfter([&] { Write("lib\\Deep\\C.pm", "2;\n"); }, false), 0) << "after a refusal";
}

} // namespace
} // namespace vantrel::platform

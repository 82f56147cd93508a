// The folder watch on Windows with a real folder tree, the thread's messages pumped while the
// notices come: the cases every system answers alike, and what the one notification for the
// whole subtree must also get right.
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

#include "folder_watch_contract.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::testing {
namespace {

using namespace std::chrono_literals;

std::filesystem::path Path(const std::string& path) {
    return PathFromUtf8(path);
}

struct Win32System {
    // Well past the settle time.
    static constexpr std::chrono::milliseconds kQuietSpell = 900ms;

    static void RunEventsFor(std::chrono::milliseconds span) {
        const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(span.count());
        MSG message;
        for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now),
                                        QS_ALLINPUT);
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&message);
        }
    }
    // Truncated, then written, its handle kept open between.
    static void WriteInPlace(const std::string& path, const std::string& bytes) {
        const HANDLE file =
            ::CreateFileW(Path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    static void Rename(const std::string& from, const std::string& to) {
        ASSERT_TRUE(::MoveFileExW(Path(from).c_str(), Path(to).c_str(), MOVEFILE_REPLACE_EXISTING));
    }
    static void Remove(const std::string& path) { ::DeleteFileW(Path(path).c_str()); }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FolderWatchContract, Win32System);

namespace {

// Runs events until `done`; whether it is done. The deadline only keeps a watch that never
// calls from holding the suite, and is no measure of it.
bool RunEventsUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < end)
        Win32System::RunEventsFor(10ms);
    return done();
}

class FolderWatchWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(Path(File("lib\\Deep")));
        WriteWholeFile(Path(File("a.pl")), "print 1;\n");
    }

    std::string File(const std::string& relative) const { return folder_.File(relative); }
    // Watches the tree as the program does: with its folders listed.
    bool WatchTree() {
        std::vector<std::string> folders{root_};
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path(root_), error))
            if (entry.is_directory())
                folders.push_back(Utf8FromPath(entry.path()));
        return watch_->Watch(root_, folders, {});
    }
    // The calls that `change` brings, counted until the watch has been quiet for a while.
    int CallsAfter(const std::function<void()>& change) {
        const int before = calls_;
        change();
        RunEventsUntil([&] { return calls_ > before; });
        Win32System::RunEventsFor(Win32System::kQuietSpell);
        return calls_ - before;
    }

    ScratchFolder folder_{"vantrel-folder-watch"};
    std::string root_ = folder_.PathText();
    int calls_ = 0;
    DWORD callingThread_ = 0;
    std::unique_ptr<platform::FolderWatch> watch_ = std::make_unique<platform::FolderWatch>([this] {
        ++calls_;
        callingThread_ = ::GetCurrentThreadId();
    });
};

// Folders count as much as files: each that comes, is renamed or goes below the root is one
// call, from the thread that made the watch; so is a file in a folder made after the watch
// began, which was in no list.
TEST_F(FolderWatchWin32Test, FoldersThatComeAndGoAreOneCallEach) {
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a new folder", [&] { std::filesystem::create_directory(Path(File("t"))); }},
        {"a new file in it", [&] { WriteWholeFile(Path(File("t\\basic.t")), "1;\n"); }},
        {"a folder renamed",
         [&] {
             ASSERT_TRUE(
                 ::MoveFileW(Path(File("lib\\Deep")).c_str(), Path(File("lib\\Shallow")).c_str()));
         }},
        {"a folder removed",
         [&] { ASSERT_TRUE(::RemoveDirectoryW(Path(File("lib\\Shallow")).c_str())); }},
    };
    ASSERT_TRUE(WatchTree());
    for (const Change& change : changes) {
        EXPECT_EQ(CallsAfter(change.make), 1) << change.name;
        EXPECT_EQ(callingThread_, ::GetCurrentThreadId()) << change.name;
    }
}

// A change is dropped by Stop and by the watch's end, whether its call was still settling or
// already on its way to the window's thread; so are all later ones.
TEST_F(FolderWatchWin32Test, NothingAfterStopOrTheWatchsEndEvenOnItsWay) {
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
    } moments[] = {{"while settling", 0},
                   {"on its way", platform::FolderWatch::kSettleMilliseconds + 400}};
    for (const Ending& ending : endings) {
        for (const auto& moment : moments) {
            if (!watch_)
                watch_ = std::make_unique<platform::FolderWatch>([this] { ++calls_; });
            ASSERT_TRUE(WatchTree());
            Win32System::WriteInPlace(File("a.pl"), "print 2;\n");
            ::Sleep(moment.milliseconds);
            ending.end();
            Win32System::WriteInPlace(File("a.pl"), "print 3;\n");
            Win32System::RunEventsFor(Win32System::kQuietSpell);
            EXPECT_EQ(calls_, 0) << ending.name << ", " << moment.name;
        }
    }
}

} // namespace
} // namespace vantrel::testing

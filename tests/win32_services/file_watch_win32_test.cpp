// The file watch on Windows with real files, saved the ways editors save them, and the
// thread's messages pumped until the expected notice comes or a generous deadline passes.
#include "platform/file_watch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::platform {
namespace {

// Far more than the settle time: the 0.5 s promise is measured by hand, not here.
constexpr DWORD kNoticeDeadline = 3000;
// How long a notice that must not come is waited for.
constexpr DWORD kQuietSpell = 800;

std::wstring Wide(const std::string& path) {
    return win32::WideFromUtf8(path);
}

void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void PumpFor(DWORD milliseconds) {
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        PumpMessages();
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD deadline = kNoticeDeadline) {
    const ULONGLONG end = ::GetTickCount64() + deadline;
    while (!done() && ::GetTickCount64() < end)
        PumpFor(10);
    return done();
}

// Writes `parts` into the file in place, truncating it first, with a pause between the
// writes shorter than the settle time, as an editor that writes in pieces does.
void WriteInPlace(const std::string& path, std::initializer_list<std::string> parts) {
    const HANDLE file = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    bool first = true;
    for (const std::string& part : parts) {
        if (!first)
            ::Sleep(40);
        first = false;
        DWORD written = 0;
        ::WriteFile(file, part.data(), static_cast<DWORD>(part.size()), &written, nullptr);
        ::FlushFileBuffers(file);
    }
    ::CloseHandle(file);
}

// Writes a temporary beside the file and renames it over the file.
void ReplaceByRename(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp~";
    testing::WriteWholeFile(testing::PathFromUtf8(temporary), bytes);
    ASSERT_TRUE(
        ::MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING));
}

class FileWatchWin32Test : public ::testing::Test {
protected:
    void SetUp() override { testing::WriteWholeFile(testing::PathFromUtf8(file_), "print 1;\n"); }

    testing::ScratchFolder folder_;
    std::string file_ = folder_.File("script \xE6\x97\xA5\xE6\x9C\xAC.pl"); // script 日本.pl
    int saves_ = 0;
    int gone_ = 0;
    FileWatch watch_{[this] { ++saves_; }, [this] { ++gone_; }};
};

TEST_F(FileWatchWin32Test, ReportsEachSaveOnceHoweverTheEditorWritesIt) {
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
        {"in place again after the rename",
         [](const std::string& path) { WriteInPlace(path, {"print 4;\n"}); }},
        {"deleted and written anew at once",
         [](const std::string& path) {
             ::DeleteFileW(Wide(path).c_str());
             testing::WriteWholeFile(testing::PathFromUtf8(path), "print 5;\n");
         }},
    };
    ASSERT_TRUE(watch_.Watch(file_));
    int expected = 0;
    for (const Save& save : saves) {
        save.save(file_);
        ++expected;
        EXPECT_TRUE(PumpUntil([&] { return saves_ >= expected; })) << save.name;
        PumpFor(kQuietSpell);
        EXPECT_EQ(saves_, expected) << save.name << ": one save, one notice";
    }
    EXPECT_EQ(gone_, 0);
    EXPECT_EQ(watch_.Path(), file_);
}

TEST_F(FileWatchWin32Test, TwoSavesASecondApartGiveTwoNotices) {
    ASSERT_TRUE(watch_.Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    PumpFor(1000);
    WriteInPlace(file_, {"print 3;\n"});
    EXPECT_TRUE(PumpUntil([&] { return saves_ == 2; }));
    PumpFor(kQuietSpell);
    EXPECT_EQ(saves_, 2);
}

TEST_F(FileWatchWin32Test, IsQuietWithoutASave) {
    ASSERT_TRUE(watch_.Watch(file_));
    EXPECT_EQ(testing::ReadWholeFile(testing::PathFromUtf8(file_)), "print 1;\n");
    const std::string other = folder_.File("other.pl");
    testing::WriteWholeFile(testing::PathFromUtf8(other), "x");
    ::DeleteFileW(Wide(other).c_str());
    PumpFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(gone_, 0);
}

TEST_F(FileWatchWin32Test, AFileThatGoesStopsTheWatch) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> remove;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { ::DeleteFileW(Wide(path).c_str()); }},
        {"renamed away",
         [](const std::string& path) {
             ::MoveFileW(Wide(path).c_str(), Wide(path + ".old").c_str());
         }},
    };
    for (const Case& c : cases) {
        saves_ = gone_ = 0;
        testing::WriteWholeFile(testing::PathFromUtf8(file_), "print 1;\n");
        ASSERT_TRUE(watch_.Watch(file_)) << c.name;
        c.remove(file_);
        EXPECT_TRUE(PumpUntil([&] { return gone_ == 1; })) << c.name;
        EXPECT_EQ(saves_, 0) << c.name;
        EXPECT_EQ(watch_.Path(), "") << c.name;
        testing::WriteWholeFile(testing::PathFromUtf8(file_), "print 2;\n");
        PumpFor(kQuietSpell);
        EXPECT_EQ(saves_, 0) << c.name;
        EXPECT_EQ(gone_, 1) << c.name;
    }
}

TEST_F(FileWatchWin32Test, NothingAfterStopOrForAFileNoLongerWatched) {
    ASSERT_TRUE(watch_.Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    watch_.Stop(); // within the settle time of that save: it is not reported either
    EXPECT_EQ(watch_.Path(), "");
    WriteInPlace(file_, {"print 3;\n"});
    PumpFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);

    const std::string other = folder_.File("other.pl");
    testing::WriteWholeFile(testing::PathFromUtf8(other), "print 1;\n");
    ASSERT_TRUE(watch_.Watch(file_));
    ASSERT_TRUE(watch_.Watch(other));
    EXPECT_EQ(watch_.Path(), other);
    WriteInPlace(file_, {"print 4;\n"});
    ::DeleteFileW(Wide(file_).c_str());
    PumpFor(kQuietSpell);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(gone_, 0);
    WriteInPlace(other, {"print 2;\n"});
    EXPECT_TRUE(PumpUntil([&] { return saves_ == 1; }));
}

TEST_F(FileWatchWin32Test, RefusesWhatItCannotWatch) {
    const std::string cases[] = {"", folder_.File("missing.pl"), folder_.File("no\\such\\x.pl")};
    for (const std::string& path : cases) {
        ASSERT_TRUE(watch_.Watch(file_));
        EXPECT_FALSE(watch_.Watch(path)) << path;
        EXPECT_EQ(watch_.Path(), "") << path;
        WriteInPlace(file_, {"print 2;\n"});
        PumpFor(400);
        EXPECT_EQ(saves_, 0) << path;
    }
}

TEST_F(FileWatchWin32Test, ACallbackMayEndTheWatch) {
    std::unique_ptr<FileWatch> watch;
    int calls = 0;
    auto end = [&] {
        ++calls;
        watch.reset();
    };
    watch = std::make_unique<FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(file_));
    WriteInPlace(file_, {"print 2;\n"});
    EXPECT_TRUE(PumpUntil([&] { return calls == 1; }));

    watch = std::make_unique<FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(file_));
    ::DeleteFileW(Wide(file_).c_str());
    EXPECT_TRUE(PumpUntil([&] { return calls == 2; }));
    PumpFor(400);
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace vantrel::platform

// The file watch's cases that every system answers alike, with real files saved the ways
// editors save them. A system's suite instantiates them with a type that runs its window's
// events and writes, renames and removes its files:
//
//   struct System {
//       // How long a notice that must not come is waited for.
//       static constexpr std::chrono::milliseconds kQuietSpell, kShortSpell;
//       static void RunEventsFor(std::chrono::milliseconds span);
//       // Truncates the file, then writes the parts with a pause shorter than the settle time
//       // between two, as an editor that writes in pieces does.
//       static void WriteInPlace(const std::string& path,
//                                std::initializer_list<std::string> parts);
//       // Over `to`.
//       static void Rename(const std::string& from, const std::string& to);
//       static void Remove(const std::string& path);
//       static std::string MissingFolderPath(const testing::ScratchFolder& folder);
//   };
//
// Paths are UTF-8; the watched file's name holds Japanese, as a user's may.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_watch.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::testing {

template <class System> class FileWatchContract : public ::testing::Test {
protected:
    void SetUp() override { Write(file_, "print 1;\n"); }

    static void Write(const std::string& path, const std::string& bytes) {
        WriteWholeFile(PathFromUtf8(path), bytes);
    }
    static void RunEventsFor(std::chrono::milliseconds span) { System::RunEventsFor(span); }
    // Runs events until `done`; whether it is done. A notice comes within the settle time of
    // the save's last write; the deadline is there only so that a watch that never tells
    // does not hold the suite, and is no measure of it.
    static constexpr std::chrono::seconds kNoticeDeadline{20};
    static bool RunEventsUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kNoticeDeadline;
        while (!done() && std::chrono::steady_clock::now() < end)
            System::RunEventsFor(std::chrono::milliseconds(10));
        return done();
    }
    // Writes a temporary beside the file and renames it over the file.
    static void ReplaceByRename(const std::string& path, const std::string& bytes) {
        Write(path + ".tmp~", bytes);
        System::Rename(path + ".tmp~", path);
    }

    ScratchFolder folder_{"vantrel-file-watch"};
    std::string file_ = folder_.File("script \xE6\x97\xA5\xE6\x9C\xAC.pl"); // script 日本.pl
    int saves_ = 0;
    int gone_ = 0;
    // What the file held at each notice of a save, as the check it starts would read it.
    std::vector<std::string> seen_;
    platform::FileWatch watch_{[this] { Saved(); }, [this] { ++gone_; }};

private:
    void Saved() {
        ++saves_;
        try {
            seen_.push_back(ReadWholeFile(PathFromUtf8(file_)));
        } catch (const std::exception& error) {
            seen_.push_back(std::string("(unreadable: ") + error.what() + ")");
        }
    }
};

TYPED_TEST_SUITE_P(FileWatchContract);

// Each save is reported after its last write, with the file as it saved it. A save made in
// one write is one notice. A save written in pieces is one notice when the pieces come within
// the watch's settle time of each other, as an editor writes them; a machine that holds the
// writer back for longer between two pieces makes them two saves to the watch, so for that one
// the case asks only what holds however slow the machine is: it is reported, its last notice
// comes after the last piece, and no notice comes without a piece written before it.
TYPED_TEST_P(FileWatchContract, ReportsEachSaveAfterItsLastWriteHoweverTheEditorWritesIt) {
    using Test = FileWatchContract<TypeParam>;
    struct Save {
        const char* name;
        std::function<void(const std::string&)> save;
        std::string saved; // the file's content after it
        int writes;        // the changes it makes to the file, each of which a notice may follow
    };
    const Save saves[] = {
        {"in place, truncated then written in three pieces",
         [](const std::string& path) {
             TypeParam::WriteInPlace(path, {"print ", "2", ";\n"});
         },
         "print 2;\n", 4},
        {"a temporary renamed over it",
         [](const std::string& path) { Test::ReplaceByRename(path, "print 3;\n"); }, "print 3;\n",
         1},
        // After a rename the path names another file: writes to that one count too.
        {"in place again after the rename",
         [](const std::string& path) { TypeParam::WriteInPlace(path, {"print 4;\n"}); },
         "print 4;\n", 1},
        {"the same bytes written again", // only the modification time differs
         [](const std::string& path) { TypeParam::WriteInPlace(path, {"print 4;\n"}); },
         "print 4;\n", 1},
        {"deleted and written anew at once",
         [](const std::string& path) {
             TypeParam::Remove(path);
             Test::Write(path, "print 5;\n");
         },
         "print 5;\n", 1},
    };
    ASSERT_TRUE(this->watch_.Watch(this->file_));
    for (const Save& save : saves) {
        const int before = this->saves_;
        save.save(this->file_);
        EXPECT_TRUE(Test::RunEventsUntil([&] { return this->saves_ > before; }))
            << save.name << ": no notice within " << Test::kNoticeDeadline.count() << " s";
        Test::RunEventsFor(TypeParam::kQuietSpell);
        const int notices = this->saves_ - before;
        if (save.writes == 1) {
            EXPECT_EQ(notices, 1) << save.name << ": one save, one notice";
        } else {
            EXPECT_LE(notices, save.writes) << save.name << ": more notices than writes";
        }
        if (notices > 0) {
            EXPECT_EQ(this->seen_.back(), save.saved)
                << save.name << ": the last notice came before the save was over";
        }
    }
    EXPECT_EQ(this->gone_, 0);
    EXPECT_EQ(this->watch_.Path(), this->file_);
}

// A save after the notice of the one before is a save of its own.
TYPED_TEST_P(FileWatchContract, ASaveAfterTheLastOnesNoticeHasANoticeOfItsOwn) {
    using Test = FileWatchContract<TypeParam>;
    ASSERT_TRUE(this->watch_.Watch(this->file_));
    TypeParam::WriteInPlace(this->file_, {"print 2;\n"});
    ASSERT_TRUE(Test::RunEventsUntil([&] { return this->saves_ == 1; })) << "the first save";
    TypeParam::WriteInPlace(this->file_, {"print 3;\n"});
    EXPECT_TRUE(Test::RunEventsUntil([&] { return this->saves_ == 2; })) << "the second save";
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->saves_, 2);
    EXPECT_EQ(this->seen_, (std::vector<std::string>{"print 2;\n", "print 3;\n"}));
}

TYPED_TEST_P(FileWatchContract, IsQuietWithoutASave) {
    using Test = FileWatchContract<TypeParam>;
    ASSERT_TRUE(this->watch_.Watch(this->file_));
    // Reading the file, and other files coming and going in its folder, are no save.
    EXPECT_EQ(ReadWholeFile(PathFromUtf8(this->file_)), "print 1;\n");
    const std::string other = this->folder_.File("other.pl");
    Test::Write(other, "x");
    TypeParam::Rename(other, other + "2");
    TypeParam::Remove(other + "2");
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->saves_, 0);
    EXPECT_EQ(this->gone_, 0);
}

TYPED_TEST_P(FileWatchContract, AFileThatGoesStopsTheWatch) {
    using Test = FileWatchContract<TypeParam>;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> remove;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { TypeParam::Remove(path); }},
        {"renamed away", [](const std::string& path) { TypeParam::Rename(path, path + ".old"); }},
    };
    for (const Case& c : cases) {
        this->saves_ = this->gone_ = 0;
        Test::Write(this->file_, "print 1;\n");
        ASSERT_TRUE(this->watch_.Watch(this->file_)) << c.name;
        c.remove(this->file_);
        EXPECT_TRUE(Test::RunEventsUntil([&] { return this->gone_ == 1; })) << c.name;
        EXPECT_EQ(this->saves_, 0) << c.name;
        EXPECT_EQ(this->watch_.Path(), "") << c.name;
        // Nothing more once it has gone, even when the file comes back.
        Test::Write(this->file_, "print 2;\n");
        Test::RunEventsFor(TypeParam::kQuietSpell);
        EXPECT_EQ(this->saves_, 0) << c.name;
        EXPECT_EQ(this->gone_, 1) << c.name;
    }
}

TYPED_TEST_P(FileWatchContract, NothingAfterStopOrForAFileNoLongerWatched) {
    using Test = FileWatchContract<TypeParam>;
    ASSERT_TRUE(this->watch_.Watch(this->file_));
    TypeParam::WriteInPlace(this->file_, {"print 2;\n"});
    this->watch_.Stop(); // within the settle time of that save: it is not reported either
    EXPECT_EQ(this->watch_.Path(), "");
    TypeParam::WriteInPlace(this->file_, {"print 3;\n"});
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->saves_, 0);

    const std::string other = this->folder_.File("other.pl");
    Test::Write(other, "print 1;\n");
    ASSERT_TRUE(this->watch_.Watch(this->file_));
    ASSERT_TRUE(this->watch_.Watch(other));
    EXPECT_EQ(this->watch_.Path(), other);
    TypeParam::WriteInPlace(this->file_, {"print 4;\n"});
    TypeParam::Remove(this->file_);
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->saves_, 0);
    EXPECT_EQ(this->gone_, 0);
    TypeParam::WriteInPlace(other, {"print 2;\n"});
    EXPECT_TRUE(Test::RunEventsUntil([&] { return this->saves_ == 1; }));
}

TYPED_TEST_P(FileWatchContract, RefusesWhatItCannotWatch) {
    using Test = FileWatchContract<TypeParam>;
    const std::string cases[] = {"", this->folder_.File("missing.pl"),
                                 TypeParam::MissingFolderPath(this->folder_)};
    for (const std::string& path : cases) {
        ASSERT_TRUE(this->watch_.Watch(this->file_));
        EXPECT_FALSE(this->watch_.Watch(path)) << path;
        EXPECT_EQ(this->watch_.Path(), "") << path;
        // The earlier file is no longer watched.
        TypeParam::WriteInPlace(this->file_, {"print 2;\n"});
        Test::RunEventsFor(TypeParam::kShortSpell);
        EXPECT_EQ(this->saves_, 0) << path;
    }
}

TYPED_TEST_P(FileWatchContract, ACallbackMayEndTheWatch) {
    using Test = FileWatchContract<TypeParam>;
    // The window may drop its watch when told the file was saved or has gone.
    std::unique_ptr<platform::FileWatch> watch;
    int calls = 0;
    auto end = [&] {
        ++calls;
        watch.reset();
    };
    watch = std::make_unique<platform::FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(this->file_));
    TypeParam::WriteInPlace(this->file_, {"print 2;\n"});
    EXPECT_TRUE(Test::RunEventsUntil([&] { return calls == 1; }));

    watch = std::make_unique<platform::FileWatch>(end, end);
    ASSERT_TRUE(watch->Watch(this->file_));
    TypeParam::Remove(this->file_);
    EXPECT_TRUE(Test::RunEventsUntil([&] { return calls == 2; }));
    Test::RunEventsFor(TypeParam::kShortSpell);
    EXPECT_EQ(calls, 2);
}

REGISTER_TYPED_TEST_SUITE_P(FileWatchContract,
                            ReportsEachSaveAfterItsLastWriteHoweverTheEditorWritesIt,
                            ASaveAfterTheLastOnesNoticeHasANoticeOfItsOwn, IsQuietWithoutASave,
                            AFileThatGoesStopsTheWatch, NothingAfterStopOrForAFileNoLongerWatched,
                            RefusesWhatItCannotWatch, ACallbackMayEndTheWatch);

} // namespace vantrel::testing

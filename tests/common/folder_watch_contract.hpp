// The folder watch's cases that every system answers alike, with real files in a real tree. A
// system's suite instantiates them with a type that runs its window's events and writes,
// renames and removes its files:
//
//   struct System {
//       // How long a call that must not come is waited for.
//       static constexpr std::chrono::milliseconds kQuietSpell;
//       static void RunEventsFor(std::chrono::milliseconds span);
//       // Truncates the file and writes `bytes` into it, keeping the file.
//       static void WriteInPlace(const std::string& path, const std::string& bytes);
//       // Over `to`.
//       static void Rename(const std::string& from, const std::string& to);
//       static void Remove(const std::string& path);
//   };
//
// Paths are UTF-8; a folder's name holds Japanese, as a user's may.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder_watch.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

namespace vantrel::testing {

template <class System> class FolderWatchContract : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : folders_)
            std::filesystem::create_directories(PathFromUtf8(folder));
        for (const std::string& file : files_)
            Write(file, "print 1;\n");
    }

    static void Write(const std::string& path, const std::string& bytes) {
        WriteWholeFile(PathFromUtf8(path), bytes);
    }
    static void RunEventsFor(std::chrono::milliseconds span) { System::RunEventsFor(span); }
    // Runs events until `done`; whether it is done. The deadline is there only so that a watch
    // that never calls does not hold the suite, and is no measure of it.
    static constexpr std::chrono::seconds kCallDeadline{20};
    static bool RunEventsUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kCallDeadline;
        while (!done() && std::chrono::steady_clock::now() < end)
            System::RunEventsFor(std::chrono::milliseconds(10));
        return done();
    }
    bool WatchTree() { return watch_.Watch(root_, folders_, files_); }

    ScratchFolder scratch_{"vantrel-folder-watch"};
    std::string root_ = scratch_.PathText();
    std::string sub_ = scratch_.File("lib \xE6\x97\xA5\xE6\x9C\xAC"); // lib 日本
    std::string deeper_ = sub_ + "/Deeper";
    std::vector<std::string> folders_{root_, sub_, deeper_};
    std::string top_ = scratch_.File("top.pl");
    std::string module_ = sub_ + "/Module.pm";
    std::string test_ = deeper_ + "/check.t";
    std::vector<std::string> files_{top_, module_, test_};
    int calls_ = 0;
    platform::FolderWatch watch_{[this] { ++calls_; }};
};

TYPED_TEST_SUITE_P(FolderWatchContract);

// Each change anywhere in the tree is one call once it has settled: a file written in place
// (also one that replaced another by a rename), renamed over, added or deleted, in the root or
// a folder below it.
TYPED_TEST_P(FolderWatchContract, EachChangeInTheTreeIsOneCall) {
    using Test = FolderWatchContract<TypeParam>;
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a save in place", [&] { TypeParam::WriteInPlace(this->top_, "print 2;\n"); }},
        {"a save in place in a folder below",
         [&] { TypeParam::WriteInPlace(this->test_, "print 2;\n"); }},
        {"a temporary renamed over a file",
         [&] {
             Test::Write(this->module_ + ".tmp~", "print 3;\n");
             TypeParam::Rename(this->module_ + ".tmp~", this->module_);
         }},
        // After the rename the path names another file: writes to that one count too.
        {"a save in place of the file that replaced it",
         [&] { TypeParam::WriteInPlace(this->module_, "print 4;\n"); }},
        {"a new file in a folder below", [&] { Test::Write(this->deeper_ + "/new.pl", "1;\n"); }},
        {"a file deleted", [&] { TypeParam::Remove(this->top_); }},
        {"a file renamed", [&] { TypeParam::Rename(this->test_, this->deeper_ + "/moved.t"); }},
    };
    ASSERT_TRUE(this->WatchTree());
    EXPECT_EQ(this->watch_.Root(), this->root_);
    for (const Change& change : changes) {
        const int before = this->calls_;
        change.make();
        EXPECT_TRUE(Test::RunEventsUntil([&] { return this->calls_ > before; }))
            << change.what << ": no call within " << Test::kCallDeadline.count() << " s";
        Test::RunEventsFor(TypeParam::kQuietSpell);
        EXPECT_EQ(this->calls_, before + 1) << change.what;
    }
}

// A burst of changes (a checkout, a build) is one call, however many files it touched.
TYPED_TEST_P(FolderWatchContract, ABurstOfChangesIsOneCall) {
    using Test = FolderWatchContract<TypeParam>;
    ASSERT_TRUE(this->WatchTree());
    for (int i = 0; i < 200; ++i) {
        const std::string& file = this->files_[static_cast<std::size_t>(i) % 3];
        TypeParam::WriteInPlace(file, "print " + std::to_string(i) + ";\n");
        if (i % 4 == 0)
            Test::Write(this->sub_ + "/new" + std::to_string(i) + ".pm", "1;\n");
    }
    EXPECT_TRUE(Test::RunEventsUntil([&] { return this->calls_ > 0; }));
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->calls_, 1);
}

// Nothing is called after Stop, not even for a change made before it, nor after the watch has
// gone; a watch of another tree hears nothing of the earlier one.
TYPED_TEST_P(FolderWatchContract, NothingAfterStopOrForAnotherTree) {
    using Test = FolderWatchContract<TypeParam>;
    ASSERT_TRUE(this->WatchTree());
    TypeParam::WriteInPlace(this->top_, "print 2;\n");
    this->watch_.Stop(); // within the settle time of that change
    EXPECT_EQ(this->watch_.Root(), "");
    TypeParam::WriteInPlace(this->module_, "print 2;\n");
    Test::Write(this->deeper_ + "/new.pl", "1;\n");
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->calls_, 0);

    ASSERT_TRUE(this->watch_.Watch(this->deeper_, {this->deeper_}, {this->test_}));
    TypeParam::WriteInPlace(this->top_, "print 3;\n");
    TypeParam::WriteInPlace(this->module_, "print 3;\n");
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(this->calls_, 0);
    TypeParam::WriteInPlace(this->test_, "print 3;\n");
    EXPECT_TRUE(Test::RunEventsUntil([&] { return this->calls_ == 1; }));

    {
        int calls = 0;
        platform::FolderWatch gone([&] { ++calls; });
        ASSERT_TRUE(gone.Watch(this->root_, this->folders_, this->files_));
        TypeParam::WriteInPlace(this->top_, "print 4;\n");
    }
    Test::RunEventsFor(TypeParam::kQuietSpell);
}

// The window lists the tree again after each call and watches what it found; the callback may
// also end the watch.
TYPED_TEST_P(FolderWatchContract, ACallbackMayWatchAgainOrEndTheWatch) {
    using Test = FolderWatchContract<TypeParam>;
    const std::string added = this->scratch_.File("added");
    std::unique_ptr<platform::FolderWatch> watch;
    int calls = 0;
    watch = std::make_unique<platform::FolderWatch>([&] {
        ++calls;
        EXPECT_TRUE(watch->Watch(this->root_, {this->root_, this->sub_, this->deeper_, added},
                                 {this->top_, this->module_, this->test_, added + "/new.pl"}));
    });
    ASSERT_TRUE(watch->Watch(this->root_, this->folders_, this->files_));
    std::filesystem::create_directory(PathFromUtf8(added));
    ASSERT_TRUE(Test::RunEventsUntil([&] { return calls == 1; }));
    Test::Write(added + "/new.pl", "1;\n");
    ASSERT_TRUE(Test::RunEventsUntil([&] { return calls == 2; })) << "the new folder";
    TypeParam::WriteInPlace(added + "/new.pl", "2;\n");
    ASSERT_TRUE(Test::RunEventsUntil([&] { return calls == 3; })) << "the new file";

    watch = std::make_unique<platform::FolderWatch>([&] {
        ++calls;
        watch.reset();
    });
    ASSERT_TRUE(watch->Watch(this->root_, this->folders_, this->files_));
    TypeParam::Remove(this->top_);
    EXPECT_TRUE(Test::RunEventsUntil([&] { return calls == 4; }));
    Test::RunEventsFor(TypeParam::kQuietSpell);
    EXPECT_EQ(calls, 4);
}

TYPED_TEST_P(FolderWatchContract, RefusesARootThatIsNoFolder) {
    using Test = FolderWatchContract<TypeParam>;
    const std::string cases[] = {"", this->scratch_.File("missing"), this->top_};
    for (const std::string& root : cases) {
        ASSERT_TRUE(this->WatchTree());
        EXPECT_FALSE(this->watch_.Watch(root, {root}, {})) << root;
        EXPECT_EQ(this->watch_.Root(), "") << root;
        // The earlier tree is no longer watched.
        TypeParam::WriteInPlace(this->module_, "print 2;\n");
        Test::RunEventsFor(TypeParam::kQuietSpell);
        EXPECT_EQ(this->calls_, 0) << root;
    }
}

REGISTER_TYPED_TEST_SUITE_P(FolderWatchContract, EachChangeInTheTreeIsOneCall,
                            ABurstOfChangesIsOneCall, NothingAfterStopOrForAnotherTree,
                            ACallbackMayWatchAgainOrEndTheWatch, RefusesARootThatIsNoFolder);

} // namespace vantrel::testing

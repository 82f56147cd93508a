// The settings-file service on real files: reads, the limits, and what a store keeps and
// refuses.
#include "platform/ini_file.hpp"

#include "settings_cases.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::NamesIn;
using testing::PermissionBits;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

class IniFileTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    const std::string file_ = folder_.File("Vantrel.ini");
};

TEST_F(IniFileTest, StoresLongValuesWholeAndReadsThemCutAtAWholeCharacter) {
    using testing::settings::Repeated;
    const struct {
        std::string stored;
        std::string read;
    } cases[] = {
        {testing::settings::LongValue(3000), testing::settings::LongValue(2047)},
        {Repeated(testing::settings::kThreeByte, 1000),
         Repeated(testing::settings::kThreeByte, 682)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteProfileString(file_, "start", "option", c.stored));
        EXPECT_EQ(ReadWholeFile(file_), "[start]\r\noption=" + c.stored + "\r\n") << "stored whole";
        EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), c.read);
    }
}

TEST_F(IniFileTest, StoreKeepsPermissionBitsAndFollowsLinks) {
    WriteWholeFile(file_, "[start]\noption=-wc\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    const std::string link = folder_.File("link.ini");
    fs::create_symlink("Vantrel.ini", link);

    ASSERT_TRUE(WriteProfileString(link, "start", "option", "-c"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(file_), "[start]\noption=-c\n");
    EXPECT_EQ(PermissionBits(file_), 0640u);
    EXPECT_EQ(NamesIn(folder_.Path()), (std::vector<std::string>{"Vantrel.ini", "link.ini"}));
}

TEST_F(IniFileTest, RefusedStoresLeaveTheFileAsItWas) {
    const std::string before = "[start]\r\noption=-wc\r\n";
    WriteWholeFile(file_, before);
    // A value that would carry lines of its own, a file nobody may write (which even the
    // superuser leaves alone), a folder in place of the file, a missing folder.
    EXPECT_FALSE(WriteProfileString(file_, "start", "option", "-c\r\n[program]\r\nshortcut=1"));
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    EXPECT_FALSE(WriteProfileString(file_, "start", "option", "-c"));
    EXPECT_EQ(PermissionBits(file_), 0444u);
    fs::create_directory(folder_.File("sub.ini"));
    EXPECT_FALSE(WriteProfileString(folder_.File("sub.ini"), "start", "option", "-c"));
    EXPECT_FALSE(WriteProfileString(folder_.File("missing/Vantrel.ini"), "start", "option", "-c"));

    EXPECT_EQ(ReadWholeFile(file_), before);
    EXPECT_EQ(NamesIn(folder_.Path()), (std::vector<std::string>{"Vantrel.ini", "sub.ini"}))
        << "no fresh file left behind";
}

// An ordinary user's own settings file made read-only (0444, in a folder the user may write)
// is left alone, though a rename over it would go through: the permission is the user's say.
// Where the tests run as the superuser, who may write anything, the stores are made by a child
// that has become an ordinary user (nobody), to whom the folder and the file are given.
TEST_F(IniFileTest, AnOrdinaryUsersReadOnlyFileIsNotWritten) {
    const std::string before = "[start]\r\noption=-wc\r\n";
    const fs::path folder = folder_.Path() / "own";
    fs::create_directory(folder);
    const std::string file = (folder / "Vantrel.ini").string();
    WriteWholeFile(file, before);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const auto store = [&] {
        return std::string(WriteProfileString(file, "start", "option", "-c") ? "stored"
                                                                             : "refused");
    };
    std::string told;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), testing::kNobody, testing::kNobody), 0);
        ASSERT_EQ(::chown(file.c_str(), testing::kNobody, testing::kNobody), 0);
        const std::optional<std::string> asNobody = testing::RunAsNobody(store);
        if (!asNobody) {
            GTEST_SKIP() << "cannot drop the superuser's rights";
        }
        told = *asNobody;
    } else {
        told = store();
    }
    EXPECT_EQ(told, "refused");
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(PermissionBits(file), 0444u);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Vantrel.ini"}) << "a temporary was left";
}

// What a killed store can leave: a hidden temporary named after the file, the writer's process
// id and a counter. A read, as at the program's start, removes those whose writer is gone or
// that are old, and leaves everything else.
TEST_F(IniFileTest, ReadRemovesStaleTemporariesOfTheFileOnly) {
    // Linux hands out no process id above 2^22.
    const std::string gone = "2147483646";
    const std::string running = std::to_string(::getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".Vantrel.ini." + gone + ".0.tmp", true},
        {".Vantrel.ini." + running + ".0.tmp", false},
        {".Vantrel.ini." + running + ".1.tmp", true}, // made old below
        {".Vantrel.ini." + gone + ".x.tmp", false},
        {".Vantrel.ini." + gone + ".tmp", false},
        {".Vantrel.ini." + gone + ".0.tmp.bak", false},
        {"Vantrel.ini." + gone + ".0.tmp", false},
        {".Other.ini." + gone + ".0.tmp", false},
        {".Vantrel.ini.bak." + gone + ".0.tmp", false},
    };
    WriteWholeFile(file_, "[start]\r\noption=-c\r\n");
    for (const auto& c : cases) {
        WriteWholeFile(folder_.File(c.name), "half");
    }
    fs::last_write_time(folder_.File(cases[2].name),
                        fs::file_time_type::clock::now() - std::chrono::minutes(11));
    // Only regular files are taken for temporaries.
    fs::create_directory(folder_.File(".Vantrel.ini." + gone + ".1.tmp"));

    EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), "-c");
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder_.File(c.name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(folder_.File(".Vantrel.ini." + gone + ".1.tmp")));
}

} // namespace
} // namespace vantrel::platform

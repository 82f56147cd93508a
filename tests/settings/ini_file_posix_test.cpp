// The settings-file service on real files: reads, the limits, and what a store keeps and
// refuses.
#include "platform/ini_file.hpp"

#include "settings_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using test::Names;
using test::PermissionBits;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

class IniFileTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    const std::string file_ = folder_.File("Vantrel.ini");
};

TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), "-wc");
    EXPECT_EQ(ReadProfileString(folder_.File("no/such/folder.ini"), "start", "option", "d"), "d");
    WriteBytes(file_, "[other]\r\noption=-c\r\n[start]\r\nkey=1\r\n");
    EXPECT_EQ(ReadProfileString(file_, "program", "option", "-wc"), "-wc");
    EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), "-wc");
    // A folder where the file should be reads as no file.
    EXPECT_EQ(ReadProfileString(folder_.Path().string(), "start", "option", "-wc"), "-wc");
}

TEST_F(IniFileTest, EmptyValueIsNotAbsent) {
    WriteBytes(file_, "[start]\r\noption=\r\n");
    EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), "");
}

TEST_F(IniFileTest, NamesMatchInAnyCase) {
    WriteBytes(file_, "[START]\r\nOption=-c\r\n");
    EXPECT_EQ(ReadProfileString(file_, "Start", "OPTION", "-wc"), "-c");
}

TEST_F(IniFileTest, LongValuesAndDefaultsGiveTheirFirst2047Bytes) {
    std::string value(3000, 'v');
    for (std::size_t i = 0; i < value.size(); ++i) {
        value[i] = static_cast<char>('a' + i % 26);
    }
    ASSERT_TRUE(WriteProfileString(file_, "start", "option", value));
    EXPECT_EQ(ReadBytes(file_), "[start]\r\noption=" + value + "\r\n") << "stored whole";
    EXPECT_EQ(ReadProfileString(file_, "start", "option", "-wc"), value.substr(0, 2047));
    EXPECT_EQ(ReadProfileString(file_, "start", "absent", value), value.substr(0, 2047));
    const std::string exact(2047, 'x');
    ASSERT_TRUE(WriteProfileString(file_, "start", "option", exact));
    EXPECT_EQ(ReadProfileString(file_, "start", "option", ""), exact);
}

TEST_F(IniFileTest, StoreKeepsPermissionBitsAndFollowsLinks) {
    WriteBytes(file_, "[start]\noption=-wc\n");
    ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
    const std::string link = folder_.File("link.ini");
    fs::create_symlink("Vantrel.ini", link);

    ASSERT_TRUE(WriteProfileString(link, "start", "option", "-c"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(file_), "[start]\noption=-c\n");
    EXPECT_EQ(PermissionBits(file_), 0640u);
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"Vantrel.ini", "link.ini"}));
}

TEST_F(IniFileTest, RefusedStoresLeaveTheFileAsItWas) {
    const std::string before = "[start]\r\noption=-wc\r\n";
    WriteBytes(file_, before);
    // A value that would carry lines of its own, a file nobody may write (which even the
    // superuser leaves alone), a folder in place of the file, a missing folder.
    EXPECT_FALSE(WriteProfileString(file_, "start", "option", "-c\r\n[program]\r\nshortcut=1"));
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    EXPECT_FALSE(WriteProfileString(file_, "start", "option", "-c"));
    EXPECT_EQ(PermissionBits(file_), 0444u);
    fs::create_directory(folder_.File("sub.ini"));
    EXPECT_FALSE(WriteProfileString(folder_.File("sub.ini"), "start", "option", "-c"));
    EXPECT_FALSE(WriteProfileString(folder_.File("missing/Vantrel.ini"), "start", "option", "-c"));

    EXPECT_EQ(ReadBytes(file_), before);
    EXPECT_EQ(Names(folder_.Path()), (std::vector<std::string>{"Vantrel.ini", "sub.ini"}))
        << "no fresh file left behind";
}

} // namespace
} // namespace vantrel::platform

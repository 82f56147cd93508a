// The four settings routines of ToolUnit over the system's profile service, with the cases
// the Linux suite takes.
#include "ToolUnit.hpp"

#include "core/exceptions.hpp"
#include "read_only_file.hpp"
#include "scratch_folder.hpp"
#include "settings_cases.hpp"
#include "settings_contract.hpp"
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace cases = vantrel::testing::settings;
using namespace vantrel::testing;
// The shared suites are instantiated by their bare names.
using namespace vantrel::testing::settings;

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

INSTANTIATE_TYPED_TEST_SUITE_P(Win32Settings, IniFileContract, ScratchFiles);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32Settings, SettingsRoutinesContract, ScratchFiles);

class SettingsRoutinesWin32Test : public ::testing::Test {
protected:
    ScratchFolder folder_;
    const std::string base_ = folder_.File("Vantrel");
    const std::string file_ = base_ + ".ini";
};

TEST_F(SettingsRoutinesWin32Test, WriteKeepsEveryOtherLine) {
    WriteWholeFile(PathFromUtf8(file_), cases::kHandEditedText);
    for (const cases::Value& store : cases::kStoresIntoHandEdited) {
        WriteIniString(base_, store.section, store.key, store.value);
    }
    for (const cases::Value& read : cases::kReadsAfterStores) {
        EXPECT_EQ(ReadIniString(base_, read.section, read.key, "?"), read.value)
            << read.section << "/" << read.key;
    }
    const std::vector<std::string> lines = Lines(ReadWholeFile(PathFromUtf8(file_)));
    for (const char* line : cases::kKeptLines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// Stores into the settings file at `base` (+ ".ini") fail, each naming the file's full path.
void ExpectRefusedStores(const std::string& base) {
    try {
        WriteIniString(base, "start", "option", "-c");
        ADD_FAILURE() << "no error";
    } catch (const vantrel::Exception& error) {
        EXPECT_EQ(error.Message(), base + ".ini" + kCannotWrite);
        EXPECT_STREQ(error.ClassName(), "Exception");
    }
    EXPECT_THROW(WriteIniBool(base, "program", "shortcut", false), vantrel::Exception);
}

TEST_F(SettingsRoutinesWin32Test, FailedWriteNamesTheFullPath) {
    // Format directives in the path must come out as they are.
    ExpectRefusedStores(folder_.File("100%s%d%n\\Vantrel"));
}

TEST_F(SettingsRoutinesWin32Test, ReadOnlyFileIsRefusedAndKept) {
    WriteWholeFile(PathFromUtf8(file_), "[start]\r\noption=-wc\r\n");
    if (!MakeReadOnly(file_)) {
        GTEST_SKIP() << "the system lets this program write a read-only file (Wine does for the "
                        "superuser)";
    }
    ExpectRefusedStores(base_);
    EXPECT_EQ(ReadIniString(base_, "start", "option", "?"), "-wc");
}

} // namespace

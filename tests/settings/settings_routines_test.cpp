// The four settings routines of ToolUnit on real files, as the main window uses them.
#include "ToolUnit.hpp"

#include "core/exceptions.hpp"
#include "settings_cases.hpp"
#include "settings_contract.hpp"
#include "settings_files.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace cases = vantrel::testing::settings;
using namespace vantrel::testing;
// The shared suites are instantiated by their bare names.
using namespace vantrel::testing::settings;

// The shared suites run here with `ScratchFiles` as their type parameter, so their tests join this
// program beside those written below.
INSTANTIATE_TYPED_TEST_SUITE_P(PosixSettings, IniFileContract, ScratchFiles);
INSTANTIATE_TYPED_TEST_SUITE_P(PosixSettings, SettingsRoutinesContract, ScratchFiles);

// The members are initialised in the order they are declared, and each is built from the one
// before it, so that order must stay. The routines take `base_`, without the extension; `file_` is
// for looking at the file directly.
class SettingsRoutinesTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    const std::string base_ = folder_.File("Vantrel");
    const std::string file_ = base_ + ".ini";
};

TEST_F(SettingsRoutinesTest, WriteKeepsEveryOtherLine) {
    WriteWholeFile(file_, cases::kHandEditedText);
    // The stores go into the same file one after another, so the text expected below is the sum of
    // them all.
    for (const cases::Value& store : cases::kStoresIntoHandEdited) {
        WriteIniString(base_, store.section, store.key, store.value);
    }
    // Line ends are mixed, and blanks, comments and empty lines stand between the keys; a store
    // that tidied up any of them would fail here.
    EXPECT_EQ(ReadWholeFile(file_), "; Vantrel settings\n"
                                    "# edited by hand\r\n"
                                    "\n"
                                    "[Start]\n"
                                    "  other = x  \n"
                                    "Option = -c\n"
                                    "\r\n"
                                    "[window]\r\n"
                                    "left=10\r\n"
                                    "shortcut=0\r\n"
                                    "\r\n"
                                    "\r\n"
                                    "[tail]\n"
                                    "k=v\r\n"
                                    "[program]\r\n"
                                    "shortcut=0\r\n");
    // The default "?" would show up in place of a value that was not found.
    for (const cases::Value& read : cases::kReadsAfterStores) {
        EXPECT_EQ(ReadIniString(base_, read.section, read.key, "?"), read.value)
            << read.section << "/" << read.key;
    }
}

TEST_F(SettingsRoutinesTest, FailedWriteNamesTheFullPath) {
    // Format directives in the path must come out as they are.
    const std::string base = folder_.File("100%s%d%n/Vantrel");
    // The write fails because the folder named 100%s%d%n is never created here.
    try {
        WriteIniString(base, "start", "option", "-c");
        FAIL() << "no error";
    } catch (const vantrel::Exception& error) {
        // The whole message is compared, so a path run through a formatting function, which would
        // replace or drop %s and %d, is noticed.
        EXPECT_EQ(error.Message(), base + ".ini" + kCannotWrite);
        EXPECT_STREQ(error.ClassName(), "Exception");
    }
    EXPECT_THROW(WriteIniBool(base, "program", "shortcut", false), vantrel::Exception);
    // A value with a line break would add lines of its own; it is refused.
    EXPECT_THROW(WriteIniString(base_, "start", "option", "-c\n[program]\nshortcut=1"),
                 vantrel::Exception);
    // The refused value must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists(file_));
}

// Writes as a user who is neither the owner of the file nor of the folder: the user may write
// only where the permissions let every user write.
TEST_F(SettingsRoutinesTest, UnwritableFileOrFolderFailsForAnOrdinaryUser) {
    struct AccessCase {
        const char* what;
        mode_t folderMode;
        mode_t fileMode; // 0: no file
        bool stored;
    };
    // A store needs write access to both file and folder. Folder access alone would allow a new
    // file to be renamed over one with mode 0644, yet that case must fail and leave the file as it
    // was.
    const AccessCase cases[] = {
        {"file and folder writable", 0777, 0666, true},
        {"folder writable, no file yet", 0777, 0, true},
        {"file not writable, folder writable", 0777, 0644, false},
        {"folder not writable, no file yet", 0755, 0, false},
        {"folder not writable, file writable", 0755, 0666, false},
    };
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to act as another user";
    }
    // The other user needs search permission on the scratch folder to reach the case folders
    // inside it.
    ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
    // The mask can be read only by setting it, so it is set to 0 for a moment and put back at
    // once.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const std::string before = "; kept\r\n[start]\r\noption=-wc\r\n";
    int index = 0;
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path caseFolder = folder_.Path() / std::to_string(index++);
        fs::create_directory(caseFolder);
        const std::string base = (caseFolder / "Vantrel").string();
        const std::string file = base + ".ini";
        if (c.fileMode != 0) {
            WriteWholeFile(file, before);
            // The mode is set explicitly, since the process's umask limits the permissions a file
            // is created with.
            ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        }
        // This replaces the mode the folder got when it was created, which depended on the umask.
        ASSERT_EQ(::chmod(caseFolder.c_str(), c.folderMode), 0);

        // An exception cannot cross from the child process to this one, so the step turns either
        // outcome into text: "stored" or the error's message.
        const auto told = RunAsNobody([&] {
            try {
                WriteIniString(base, "start", "option", "-c");
                return std::string("stored");
            } catch (const vantrel::Exception& error) {
                return error.Message();
            }
        });
        if (!told) {
            GTEST_SKIP() << "cannot drop the superuser's rights";
        }
        if (c.stored) {
            EXPECT_EQ(*told, "stored");
            EXPECT_EQ(ReadIniString(base, "start", "option", "?"), "-c");
            // An existing file keeps its mode. A new one gets 0666 less the umask, so 0644 under a
            // umask of 022.
            EXPECT_EQ(PermissionBits(file), c.fileMode != 0 ? c.fileMode : 0666 & ~umask);
        } else {
            EXPECT_EQ(*told, file + kCannotWrite);
            if (c.fileMode != 0) {
                EXPECT_EQ(ReadWholeFile(file), before);
                EXPECT_EQ(PermissionBits(file), c.fileMode);
            }
            // Counting the names shows that a failed store left no temporary file: one name if the
            // file was there before, none otherwise.
            EXPECT_EQ(NamesIn(caseFolder).size(), c.fileMode != 0 ? 1u : 0u);
        }
    }
}

} // namespace

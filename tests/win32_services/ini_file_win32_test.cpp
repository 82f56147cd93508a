// The settings-file service through the system's profile service, on real files: the cases
// every system answers alike, then what only the system's UTF-16 calls bring.
#include "platform/ini_file.hpp"

#include "platform/win32/wide_text.hpp"
#include "read_only_file.hpp"
#include "scratch_folder.hpp"
#include "settings_cases.hpp"
#include "whole_file.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The system's name for its call on the user's own profile would rename ours.
#undef WriteProfileString

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::MakeReadOnly;
using testing::PathFromUtf8;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;
using testing::settings::LongValue;

TEST(IniFileWin32Test, StoresLongValuesWholeAndReadsTheirFirst2047Bytes) {
    const ScratchFolder folder;
    const std::string file = folder.File("Vantrel.ini");
    const std::string value = LongValue(3000);
    ASSERT_TRUE(WriteProfileString(file, "start", "option", value));
    EXPECT_NE(ReadWholeFile(PathFromUtf8(file)).find("option=" + value + "\r\n"), std::string::npos)
        << "stored whole";
    EXPECT_EQ(ReadProfileString(file, "start", "option", "-wc"), LongValue(2047));
}

// The system counts its limit in UTF-16 units; the result is still cut after the same whole
// character of the UTF-8 text as on the other systems.
TEST(IniFileWin32Test, LimitFallsOnTheUtf8Bytes) {
    using testing::settings::Repeated;
    struct Case {
        const char* what;
        std::wstring value; // as stored in a UTF-16 file
        std::string read;
    };
    const std::wstring ascii2046(2046, L'a');
    const Case cases[] = {
        // 3000 two-byte characters: the system gives 2047 of them, 4094 bytes.
        {"two-byte characters", std::wstring(3000, L'\u00E9'), Repeated("\xC3\xA9", 1023)},
        {"three-byte characters", std::wstring(3000, L'\u65E5'), Repeated("\xE6\x97\xA5", 682)},
        // The system's cut falls inside a surrogate pair: its first half is dropped.
        {"a pair cut in two", ascii2046 + L"\xD83D\xDC2A" + std::wstring(900, L'b'),
         std::string(2046, 'a')},
        {"a pair that ends the 2047 bytes", ascii2046.substr(3) + L"\xD83D\xDC2A",
         std::string(2043, 'a') + "\xF0\x9F\x90\xAA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder folder;
        const std::string file = folder.File("Vantrel.ini");
        const std::wstring text = L"\xFEFF[start]\r\noption=" + c.value + L"\r\n";
        WriteWholeFile(PathFromUtf8(file), std::string(reinterpret_cast<const char*>(text.data()),
                                                       text.size() * sizeof(wchar_t)));
        EXPECT_EQ(ReadProfileString(file, "start", "option", "-wc"), c.read);
    }
}

TEST(IniFileWin32Test, TextInTheAnsiCodePageComesBackWhole) {
    std::string value;
    if (::GetACP() == 1252) {
        value = "-c été";
    } else if (::GetACP() == 932) {
        value = "-c 日本語";
    } else {
        GTEST_SKIP() << "no text beyond ASCII known for code page " << ::GetACP();
    }
    const ScratchFolder folder;
    const std::string file = folder.File("日本語\\Vantrel.ini");
    fs::create_directory(PathFromUtf8(folder.File("日本語")));
    ASSERT_TRUE(WriteProfileString(file, "start", "option", value));
    EXPECT_EQ(ReadProfileString(file, "start", "option", "-wc"), value);
}

TEST(IniFileWin32Test, RefusedStoresLeaveTheFileAsItWas) {
    const std::string before = "[start]\r\noption=-wc\r\n";
    struct Case {
        const char* what;
        const char* file;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"a value with lines of its own", "Vantrel.ini", "start", "option",
         "-c\r\n[program]\r\nshortcut=1"},
        {"a key with =", "Vantrel.ini", "start", "op=tion", "-c"},
        {"a section with ]", "Vantrel.ini", "st]art", "option", "-c"},
        {"an empty key", "Vantrel.ini", "start", "", "-c"},
        {"a folder in the file's place", "sub.ini", "start", "option", "-c"},
        {"a missing folder", "missing\\Vantrel.ini", "start", "option", "-c"},
    };
    const ScratchFolder folder;
    WriteWholeFile(PathFromUtf8(folder.File("Vantrel.ini")), before);
    fs::create_directory(PathFromUtf8(folder.File("sub.ini")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(WriteProfileString(folder.File(c.file), c.section, c.key, c.value));
    }
    EXPECT_EQ(ReadWholeFile(PathFromUtf8(folder.File("Vantrel.ini"))), before);
    EXPECT_FALSE(fs::exists(PathFromUtf8(folder.File("missing"))));
}

TEST(IniFileWin32Test, ReadOnlyFileIsNotWritten) {
    const std::string before = "[start]\r\noption=-wc\r\n";
    const ScratchFolder folder;
    const std::string file = folder.File("Vantrel.ini");
    WriteWholeFile(PathFromUtf8(file), before);
    if (!MakeReadOnly(file)) {
        GTEST_SKIP() << "the system lets this program write a read-only file";
    }
    EXPECT_FALSE(WriteProfileString(file, "start", "option", "-c"));
    EXPECT_EQ(ReadWholeFile(PathFromUtf8(file)), before);
}

} // namespace
} // namespace vantrel::platform

// The settings cases every system answers alike, written once as typed suites. Each system's
// test program instantiates them with a type that says how it makes a scratch folder and puts
// bytes into, reads bytes from and looks for a file there:
//
//   struct Files {
//       using Folder = ...;  // a scratch folder, gone with the object; File(relative) -> path
//       static constexpr const char* kSeparator = ...;
//       static void Write(const std::string& path, const std::string& bytes);
//       static std::string Read(const std::string& path);
//       static bool Exists(const std::string& path);
//       static void MakeFolder(const std::string& path);
//   };
//
// ScratchFiles below does so on every system, over tests/support.
// What only one system brings (permissions, locked files, UTF-16) stays in its own suite.
#pragma once

#include "ToolUnit.hpp"
#include "platform/ini_file.hpp"
#include "scratch_folder.hpp"
#include "settings_cases.hpp"
#include "whole_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantrel::testing::settings {

// Scratch settings files in the system's own path form, named by UTF-8 paths.
struct ScratchFiles {
    using Folder = ScratchFolder;
    static constexpr char kSeparator[] = {
        static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
    static void Write(const std::string& path, const std::string& bytes) {
        WriteWholeFile(PathFromUtf8(path), bytes);
    }
    static std::string Read(const std::string& path) { return ReadWholeFile(PathFromUtf8(path)); }
    static bool Exists(const std::string& path) {
        return std::filesystem::exists(PathFromUtf8(path));
    }
    static void MakeFolder(const std::string& path) {
        std::filesystem::create_directory(PathFromUtf8(path));
    }
};

template <typename Files> class IniFileContract : public ::testing::Test {};
TYPED_TEST_SUITE_P(IniFileContract);

TYPED_TEST_P(IniFileContract, AnswersTheSharedReadCases) {
    using Files = TypeParam;
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        const typename Files::Folder folder;
        std::string path = folder.File("Vantrel.ini");
        switch (c.place) {
        case Place::File:
            Files::Write(path, c.text);
            break;
        case Place::NoFile:
            break;
        case Place::MissingFolder:
            path = folder.File(std::string("missing") + Files::kSeparator + "Vantrel.ini");
            break;
        case Place::FolderInsteadOf:
            Files::MakeFolder(path);
            break;
        }
        EXPECT_EQ(vantrel::platform::ReadProfileString(path, c.section, c.key, c.defaultValue),
                  c.read);
    }
}

TYPED_TEST_P(IniFileContract, ReadsAValueAsTheFileHoldsIt) {
    using Files = TypeParam;
    for (const ReadCase& c : StoredReadCases()) {
        SCOPED_TRACE(c.what);
        const typename Files::Folder folder;
        const std::string path = folder.File("Vantrel.ini");
        if (c.place == Place::File)
            Files::Write(path, c.text);
        EXPECT_EQ(
            vantrel::platform::ReadProfileStoredString(path, c.section, c.key, c.defaultValue),
            c.read);
    }
}

REGISTER_TYPED_TEST_SUITE_P(IniFileContract, AnswersTheSharedReadCases,
                            ReadsAValueAsTheFileHoldsIt);

// ToolUnit's four settings routines on a file named "Vantrel" + ".ini" in a scratch folder.
template <typename Files> class SettingsRoutinesContract : public ::testing::Test {
protected:
    typename Files::Folder folder_;
    const std::string base_ = folder_.File("Vantrel");
    const std::string file_ = base_ + ".ini";
};
TYPED_TEST_SUITE_P(SettingsRoutinesContract);

TYPED_TEST_P(SettingsRoutinesContract, FlagReadsAsAnInteger) {
    using Files = TypeParam;
    std::string base;
    int index = 0;
    for (const FlagCase& c : kFlagCases) {
        // A file of its own for each case: a system's profile service may keep what it read of
        // a file for as long as the file's time stamp stays the same.
        base = this->base_ + std::to_string(index++);
        Files::Write(base + ".ini", std::string("[program]\r\nshortcut=") + c.stored + "\r\n");
        EXPECT_EQ(ReadIniBool(base, "program", "shortcut", true), c.read) << '"' << c.stored << '"';
    }
    // Where the text is not an integer (the last case), the default decides, whichever it is.
    EXPECT_FALSE(ReadIniBool(base, "program", "shortcut", false));
    EXPECT_FALSE(ReadIniBool(base, "program", "absent", false));
    EXPECT_TRUE(ReadIniBool(base, "program", "absent", true));
}

TYPED_TEST_P(SettingsRoutinesContract, FirstCloseWritesBothSectionsInOrder) {
    using Files = TypeParam;
    const std::string& base = this->base_;
    const std::string& file = this->file_;
    EXPECT_EQ(ReadIniString(base, "start", "option", "-wc"), "-wc");
    EXPECT_FALSE(Files::Exists(file)) << "reading creates nothing";

    WriteIniString(base, "start", "option", "-wc");
    WriteIniBool(base, "program", "shortcut", false);
    EXPECT_EQ(Files::Read(file), kFirstCloseText);

    WriteIniString(base, "start", "option", "");
    WriteIniBool(base, "program", "shortcut", true);
    EXPECT_EQ(Files::Read(file), "[start]\r\noption=\r\n[program]\r\nshortcut=1\r\n");
    EXPECT_EQ(ReadIniString(base, "start", "option", "-wc"), "") << "empty, not the default";
}

REGISTER_TYPED_TEST_SUITE_P(SettingsRoutinesContract, FlagReadsAsAnInteger,
                            FirstCloseWritesBothSectionsInOrder);

} // namespace vantrel::testing::settings

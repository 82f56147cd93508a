// Where the settings file goes on Windows: beside the program while its folder can be
// written, else (and always for an installed program) under %APPDATA%\Vantrel.
//
// Wine run by the superuser writes into every folder, so a folder that does not exist stands
// for one the user may not write (Program Files): no file can be made in either.
#include "platform/settings_place.hpp"

#include "platform/ini_file.hpp"
#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::PathFromUtf8;
using testing::ScratchFolder;

std::string RoamingAppData() {
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_OK);
    return win32::Utf8FromWide(path);
}

class SettingsPlaceWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        userFolder_ = RoamingAppData() + "\\Vantrel";
        userFolderExisted_ = fs::exists(PathFromUtf8(userFolder_));
    }
    void TearDown() override {
        // The test prefix's user folder goes again when this test made it.
        if (!userFolderExisted_) {
            std::error_code ignored;
            fs::remove_all(PathFromUtf8(userFolder_), ignored);
        }
    }

    ScratchFolder folder_;
    std::string userFolder_;
    bool userFolderExisted_ = false;
};

TEST_F(SettingsPlaceWin32Test, AProgramInAWritableFolderKeepsThemBesideItself) {
    const std::string program = folder_.File("Vantrel.exe");
    EXPECT_EQ(SettingsBasePath(program, ProgramLayout::Portable), folder_.File("Vantrel"));
    // The trial that found the folder writable left nothing behind.
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(SettingsPlaceWin32Test, ElseTheUsersApplicationDataFolderHoldsThem) {
    const struct {
        const char* name;
        std::string program;
        ProgramLayout layout;
    } cases[] = {
        {"program folder cannot be written", folder_.File("Program Files\\Vantrel\\Vantrel.exe"),
         ProgramLayout::Portable},
        {"installed program, folder writable", folder_.File("Vantrel.exe"),
         ProgramLayout::Installed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = SettingsBasePath(c.program, c.layout);
        EXPECT_EQ(base, userFolder_ + "\\Vantrel");
        ASSERT_TRUE(fs::is_directory(PathFromUtf8(userFolder_)));
        // Same file, same rules: a value stored there reads back.
        const TIniFile settings(base + ".ini");
        EXPECT_TRUE(settings.WriteString("Start", "Option", "-wc"));
        EXPECT_EQ(settings.ReadString("Start", "Option", ""), "-wc");
        EXPECT_TRUE(fs::is_empty(folder_.Path()));
        fs::remove(PathFromUtf8(base + ".ini"));
    }
}

} // namespace
} // namespace vantrel::platform

// The shell folders and the shell's link files, read back through the shell's link object.
#include "platform/shortcuts.hpp"

#include "platform/com.hpp"
#include "platform/program_file.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "whole_file.hpp"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace vantrel::platform {
namespace {

namespace fs = std::filesystem;
using testing::PathFromUtf8;
using testing::ScratchFolder;
using testing::WriteWholeFile;
using win32::ComPtr;
using win32::Utf8FromWide;
using win32::WideFromUtf8;

// One loaded link's fields in UTF-8; a field the link does not supply stays empty.
struct Shortcut {
    std::string target;
    std::string description;
    std::string workingDirectory;
    std::string arguments;
};

// The shortcut saved at `path`, as the shell's link object loads it.
Shortcut Load(const std::string& path) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    // Each step uses the pointer the one before it filled in, so the chain must stop at the first
    // failure. Both pointers are locals, released while the fixture's COM apartment is still open.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.PutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
        FAILED(file->Load(WideFromUtf8(path).c_str(), STGM_READ))) {
        ADD_FAILURE() << "cannot load " << path;
        return {};
    }
    wchar_t text[INFOTIPSIZE + 1] = {};
    // Emptying the shared buffer after each read makes a getter that writes nothing yield ""
    // instead of the previous field's text.
    const auto taken = [&text] {
        const std::string value = Utf8FromWide(text);
        text[0] = L'\0';
        return value;
    };
    Shortcut shortcut;
    // The target as the shell finds it: through the link's item list, which names it in
    // UTF-16. (The path that GetPath gives is kept beside it, by Wine in the ANSI code page
    // only.)
    PIDLIST_ABSOLUTE items = nullptr;
    // GetIDList can succeed without giving a list, hence the null check. On failure the target
    // stays empty and the caller's comparison reports it; CoTaskMemFree accepts null.
    if (SUCCEEDED(link->GetIDList(&items)) && items != nullptr &&
        ::SHGetPathFromIDListW(items, text)) {
        shortcut.target = taken();
    }
    ::CoTaskMemFree(items);
    link->GetDescription(text, INFOTIPSIZE);
    shortcut.description = taken();
    link->GetWorkingDirectory(text, MAX_PATH);
    shortcut.workingDirectory = taken();
    link->GetArguments(text, INFOTIPSIZE);
    shortcut.arguments = taken();
    return shortcut;
}

class ShortcutsWin32Test : public ::testing::Test {
protected:
    // Declared first, so COM is ready on the test's thread before the other members are built and
    // is left only after they are gone.
    const ComApartment apartment_;
    const ScratchFolder folder_;
    // The suffix brings its own backslash, so it is appended directly to the folder. The
    // initializer reads folder_, which must therefore stay declared above.
    const std::string link_ = folder_.PathText() + LinkFileSuffix();
    const std::string target_ = ProgramFilePath();
};

TEST_F(ShortcutsWin32Test, ShellFoldersAreFoundWithoutTrailingSeparator) {
    EXPECT_EQ(LinkFileSuffix(), "\\perlの文法チェック.lnk");
    for (const ShellFolder folder : {ShellFolder::Desktop, ShellFolder::SendTo}) {
        const auto path = ShellFolderPath(folder);
        ASSERT_TRUE(path.has_value());
        SCOPED_TRACE(*path);
        // More than three characters rules out a bare root such as "C:\" and keeps the substr
        // below in range. A trailing backslash would be doubled once the link suffix is appended.
        ASSERT_GT(path->size(), 3u);
        EXPECT_EQ(path->substr(1, 2), ":\\");
        EXPECT_NE(path->back(), '\\');
        EXPECT_TRUE(fs::is_directory(PathFromUtf8(*path)));
    }
    EXPECT_NE(ShellFolderPath(ShellFolder::Desktop), ShellFolderPath(ShellFolder::SendTo));
}

TEST_F(ShortcutsWin32Test, SavesTheTargetWithWhatWasGiven) {
    struct Case {
        const char* what;
        std::string description;
        std::string workingDirectory;
    };
    // All cases save to the same link, so the order matters: the third, with no working folder,
    // also shows that the second's does not survive. Its 260 units are the longest description
    // accepted; 261 is refused in FailsWithoutSavingAnything.
    const Case cases[] = {
        {"as the program places it: nothing but the target", "", ""},
        {"a description and a working folder", "構文を調べる", folder_.PathText()},
        {"a description of 260 units", std::string(260, 'd'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveShortcut(target_, link_, c.description, c.workingDirectory));
        EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(link_)));
        const Shortcut loaded = Load(link_);
        EXPECT_EQ(loaded.target, target_);
        EXPECT_EQ(loaded.description, c.description);
        EXPECT_EQ(loaded.workingDirectory, c.workingDirectory);
        EXPECT_EQ(loaded.arguments, "");
    }
}

// `count` times the character `c`, in UTF-8.
std::string Repeated(wchar_t c, std::size_t count) {
    // wchar_t is one UTF-16 unit on Windows, so `count` is also the length in units.
    return Utf8FromWide(std::wstring(count, c));
}

// The texts are limited in UTF-16 units, as the link object takes them, not in UTF-8 bytes: a
// program under a long Japanese name gets its shortcut.
TEST_F(ShortcutsWin32Test, LimitsCountUtf16Units) {
    // The two names alone take 80 * 3 + 40 * 3 = 360 bytes in UTF-8 but only 120 units. The
    // description is 750 bytes and 250 units, so a limit counted in bytes would refuse both.
    const std::string folder = folder_.File(Repeated(L'検', 80));
    const std::string target = folder + "\\" + Repeated(L'査', 40) + ".exe";
    fs::create_directories(PathFromUtf8(folder));
    WriteWholeFile(PathFromUtf8(target), "");
    ASSERT_GT(target.size(), 360u) << "120 characters of 3 bytes each";
    ASSERT_LT(WideFromUtf8(target).size(), 260u);
    const std::string description = Repeated(L'説', 250);

    ASSERT_TRUE(SaveShortcut(target, link_, description, folder));
    const Shortcut loaded = Load(link_);
    EXPECT_EQ(loaded.target, target);
    EXPECT_EQ(loaded.description, description);
    EXPECT_EQ(loaded.workingDirectory, folder);
}

TEST_F(ShortcutsWin32Test, ReplacesWhatIsThere) {
    // First a file that is no shortcut is replaced, then a valid shortcut with another target.
    WriteWholeFile(PathFromUtf8(link_), "not a shortcut");
    ASSERT_TRUE(SaveShortcut(target_, link_, "", ""));
    EXPECT_EQ(Load(link_).target, target_);

    const std::string otherTarget = folder_.File("other.exe");
    WriteWholeFile(PathFromUtf8(otherTarget), "");
    ASSERT_TRUE(SaveShortcut(otherTarget, link_, "", ""));
    EXPECT_EQ(Load(link_).target, otherTarget);
}

TEST_F(ShortcutsWin32Test, FailsWithoutSavingAnything) {
    // Leaves room for the separator: with a folder of 60 units the name gets 200, that is 196
    // letters and ".lnk", and 60 + 1 + 200 = 261. The scratch folder's path must not exceed 256
    // units, or the unsigned subtraction for the letters wraps around.
    const std::size_t nameLength = 261 - WideFromUtf8(folder_.PathText()).size() - 1;
    struct Case {
        const char* what;
        std::string target;
        std::string link;
        std::string description;
        std::string workingDirectory;
    };
    // Each case spoils one argument and keeps the others usable, so a refusal points to that
    // argument. The NUL is added as a counted string because a literal would end at it; a path cut
    // there would name link_, a place where saving works.
    const Case cases[] = {
        {"a missing folder", target_, folder_.File("missing") + LinkFileSuffix(), "", ""},
        {"a link path of 261 characters", target_,
         folder_.File(std::string(nameLength - 4, 'n') + ".lnk"), "", ""},
        {"a target of 261 units", std::string(261, 't'), link_, "", ""},
        {"a description of 261 units", target_, link_, std::string(261, 'd'), ""},
        {"a description of 261 Japanese characters", target_, link_, Repeated(L'説', 261), ""},
        {"a working folder of 261 units", target_, link_, "", std::string(261, 'w')},
        {"a NUL in the link path", target_, link_ + std::string(1, '\0') + "x", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(SaveShortcut(c.target, c.link, c.description, c.workingDirectory));
    }
    // Checked once after all cases: a leftover from any of them, the missing folder being created
    // or a link saved under a shortened path would show here.
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(ShortcutsWin32Test, FailsOnAThreadWithoutCom) {
    // Starts as true so that only the call's own result can make the check pass. The fixture's
    // apartment was opened on the test's thread, not on this one, and join() finishes the write
    // before `saved` is read.
    bool saved = true;
    std::thread([&] { saved = SaveShortcut(target_, link_, "", ""); }).join();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(fs::exists(PathFromUtf8(link_)));
}

} // namespace
} // namespace vantrel::platform

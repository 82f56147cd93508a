// The folder dialog, answered from inside its own message loop.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_text.hpp"
#include "scratch_folder.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

// The dialog's name box.
constexpr int kNameBox = 0x480; // edt1

class FolderDialogTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        ShowWindow();
    }

    // Shows the dialog, looks at it, and confirms `typed` in its name box (or cancels when
    // there is nothing to type).
    bool Execute(const std::string& typed) {
        bool confirmed = false;
        AnswerNextDialog(
            [&](HWND box) {
                seen.owner = ::GetWindow(box, GW_OWNER);
                seen.boxShown = Application->BoxShown();
                if (typed.empty()) {
                    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                ::SetWindowTextW(::GetDlgItem(box, kNameBox),
                                 platform::win32::WideFromUtf8(typed).c_str());
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            },
            [&] { confirmed = dialog.Execute(form); });
        return confirmed;
    }

    struct Seen {
        HWND owner = nullptr;
        bool boxShown = false;
    } seen;
    TFolderDialog dialog;
};

// Whatever it was to start in (a folder, none, a file, nothing), a cancel leaves the last
// choice as it was; the dialog is the window's, and counts as a box of the program's.
TEST_F(FolderDialogTest, ACancelChoosesNothing) {
    for (const char* start :
         {"C:\\windows\\system32", "C:\\no such folder", "C:\\windows\\win.ini", ""}) {
        dialog.FolderName = start;
        seen = {};
        EXPECT_FALSE(Execute("")) << start;
        EXPECT_EQ(dialog.FolderName, start);
        EXPECT_EQ(seen.owner, window) << start;
        EXPECT_TRUE(seen.boxShown) << start;
        EXPECT_FALSE(Application->BoxShown()) << start;
    }
}

// A name typed on its own names a folder in the one the dialog starts in, which is the last
// choice; the choice comes back whole, in UTF-8.
TEST_F(FolderDialogTest, StartsInTheLastChoiceAndTakesTheNext) {
    const ScratchFolder scratch("vantrel-folder-dialog");
    const std::string japanese = scratch.File("スクリプト 集");
    ASSERT_TRUE(::CreateDirectoryW(platform::win32::WideFromUtf8(japanese).c_str(), nullptr));
    const struct {
        const char* typed;
        std::string chosen;
    } choices[] = {
        {"system32", "C:\\windows\\system32"},
        {"drivers", "C:\\windows\\system32\\drivers"},
        {japanese.c_str(), japanese},
    };
    dialog.FolderName = "C:\\windows";
    for (const auto& choice : choices) {
        ASSERT_TRUE(Execute(choice.typed)) << choice.typed;
        EXPECT_EQ(dialog.FolderName, choice.chosen);
    }
}

} // namespace
} // namespace vantrel::testing

// The open dialog, answered from inside its own message loop.
#include <gtest/gtest.h>

#include "core/texts.hpp"
#include "platform/win32/wide_text.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

// The dialog's own controls.
constexpr int kFolderBox = 0x471;   // cmb2: the folder shown
constexpr int kFileTypeBox = 0x470; // cmb1: the file types
constexpr int kNameBox = 0x47c;     // cmb13: the file name
constexpr int kReadOnlyBox = 0x410; // chx1

class OpenDialogTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        ShowWindow();
        dialog.Filter = texts::kOpenDialogFilter;
    }

    // Shows the dialog, looks at it, and confirms `typed` in its name box (or cancels when
    // there is nothing to type).
    bool Execute(const std::wstring& typed) {
        bool confirmed = false;
        AnswerNextDialog(
            [&](HWND box) {
                seen.owner = ::GetWindow(box, GW_OWNER);
                seen.folder = RawText(::GetDlgItem(box, kFolderBox));
                seen.name = RawText(::GetDlgItem(box, kNameBox));
                const HWND types = ::GetDlgItem(box, kFileTypeBox);
                seen.types = static_cast<int>(::SendMessageW(types, CB_GETCOUNT, 0, 0));
                seen.type = RawText(types);
                seen.readOnlyShown = ::IsWindowVisible(::GetDlgItem(box, kReadOnlyBox));
                if (typed.empty()) {
                    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                ::SetWindowTextW(::GetDlgItem(box, kNameBox), typed.c_str());
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            },
            [&] { confirmed = dialog.Execute(form); });
        return confirmed;
    }

    struct Seen {
        HWND owner = nullptr;
        std::wstring folder, name, type;
        int types = 0;
        bool readOnlyShown = true;
    } seen;
    TOpenDialog dialog;
};

TEST_F(OpenDialogTest, OffersPerlScriptsOverTheWindow) {
    dialog.FileName = "C:\\windows\\win.ini";
    EXPECT_FALSE(Execute(L""));
    EXPECT_EQ(dialog.FileName, "C:\\windows\\win.ini");
    EXPECT_EQ(seen.owner, window);
    EXPECT_EQ(seen.types, 1);
    EXPECT_EQ(seen.type, L"Perl scripts");
    EXPECT_FALSE(seen.readOnlyShown);
    // The last choice comes back in the name box, inside its own folder.
    EXPECT_EQ(seen.folder, L"windows");
    EXPECT_EQ(seen.name, L"win.ini");
}

// A typed name is taken whether or not the file or its folder exists; the next showing
// starts with the last one taken, whatever the path box holds by then.
TEST_F(OpenDialogTest, TakesATypedNameAndStartsWithItNextTime) {
    for (const char* typed :
         {"C:\\no such folder\\x.pl", "C:\\windows\\存在しない スクリプト.pl"}) {
        ASSERT_TRUE(Execute(platform::win32::WideFromUtf8(typed))) << typed;
        EXPECT_EQ(dialog.FileName, typed);
        EXPECT_EQ(dialog.FilterIndex, 1);
    }
    form->Edit2->SetText("C:\\elsewhere\\other.pl");
    EXPECT_FALSE(Execute(L""));
    EXPECT_EQ(seen.folder, L"windows");
    EXPECT_EQ(seen.name, L"存在しない スクリプト.pl");
}

} // namespace
} // namespace vantrel::testing

// The modal boxes and the open dialog, answered from inside their own message loops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ToolUnit.hpp"
#include "core/exceptions.hpp"
#include "core/texts.hpp"
#include "platform/toolkit.hpp"
#include "platform/win32/open_dialog_win32_filter.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

namespace toolkit = platform::toolkit;

// The first child of `dialog` that shows an icon.
HWND IconOf(HWND dialog) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The child's class is not checked. SS_ICON is 3, while the low style bits of a plain or a
        // default push button are 0 or 1, so such buttons do not match.
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            return child;
    }
    return nullptr;
}

// The box's text: the static control that holds it.
bool ShowsText(HWND dialog, const std::wstring& text) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Whole texts are compared, so one missing full stop is enough to find nothing.
        if (RawText(child) == text)
            return true;
    }
    return false;
}

// Posts the key instead of sending it, so that it passes through the box's own message loop, where
// a dialog turns Enter and Escape into answers. It must run on the box's thread, since GetFocus
// sees only the calling thread's focus. In the LPARAM the low word is the repeat count, the scan
// code starts at bit 16, and the two top bits mark a key that was down and is now released.
void PressKeyIn(UINT key) {
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1 | scan);
    ::PostMessageW(::GetFocus(), WM_KEYUP, key, 1 | scan | (LPARAM{3} << 30));
}

using BoxesTest = Win32WindowTest;

TEST_F(BoxesTest, MessageBoxIsOwnedByTheShownWindowElseHoldsTheWholeProgram) {
    struct Seen {
        HWND owner = nullptr;
        // Starts at the value the test rejects, so a box that was never looked at cannot pass.
        bool windowEnabled = true;
        std::wstring caption;
        bool text = false;
        bool errorIcon = false;
    };
    // Opens one box, notes how it looks while it is up and closes it with Enter. Of the two
    // functions given to AnswerNextDialog, the first works on the open box and the second opens
    // it; `answer` is set once the box has closed.
    const auto show = [&](const TForm* owner) {
        Seen seen;
        int answer = 0;
        AnswerNextDialog(
            [&](HWND box) {
                seen.owner = ::GetWindow(box, GW_OWNER);
                seen.windowEnabled = ::IsWindowEnabled(window);
                seen.caption = RawText(box);
                seen.text =
                    ShowsText(box, L"perlがインストールされていないかパスが取得できないっす");
                const HWND icon = IconOf(box);
                // LoadIconW returns the same shared handle for a system icon each time, so equal
                // handles mean the same icon.
                seen.errorIcon = icon != nullptr &&
                                 ::SendMessageW(icon, STM_GETICON, 0, 0) ==
                                     reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_HAND));
                PressKeyIn(VK_RETURN);
            },
            [&] {
                answer = toolkit::ShowMessageBox(owner, texts::kLaunchFailedMessage,
                                                 texts::kLaunchFailedCaption, MB_ICONERROR);
            });
        EXPECT_EQ(answer, IDOK);
        return seen;
    };

    // Before the window is shown, and with no owner at all: a box of its own that holds
    // every window of the program.
    for (const TForm* owner :
         {static_cast<const TForm*>(form), static_cast<const TForm*>(nullptr)}) {
        const Seen seen = show(owner);
        EXPECT_EQ(seen.owner, nullptr);
        EXPECT_FALSE(seen.windowEnabled);
        EXPECT_EQ(seen.caption, L"（＾＾；");
        EXPECT_TRUE(seen.text);
        EXPECT_TRUE(seen.errorIcon);
    }
    ShowWindow();
    const Seen seen = show(form);
    EXPECT_EQ(seen.owner, window);
    EXPECT_FALSE(seen.windowEnabled);
    // The window is disabled only while its box is up.
    EXPECT_TRUE(::IsWindowEnabled(window));
}

// The question looks the same on every system: its caption, icon and buttons, Yes the
// default, in the middle of the display; No, Escape and the close box answer No.
struct Answer {
    const char* name;
    void (*give)(HWND box);
    int expected;
};

class ConfirmationTest : public Win32WindowTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConfirmationTest, LooksTheSameAndAnswers) {
    ShowWindow();
    int answer = 0;
    AnswerNextDialog(
        [&](HWND box) {
            EXPECT_EQ(RawText(box), L"確認");
            EXPECT_TRUE(ShowsText(box, L"perlのダウンロードサイトを開きますか"));
            EXPECT_EQ(RawText(::GetDlgItem(box, IDYES)), L"はい(&Y)");
            EXPECT_EQ(RawText(::GetDlgItem(box, IDNO)), L"いいえ(&N)");
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box, IDYES)));
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(box, IDNO)));
            const HWND icon = IconOf(box);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(::SendMessageW(icon, STM_GETICON, 0, 0),
                      reinterpret_cast<LRESULT>(::LoadIconW(nullptr, IDI_QUESTION)));
            EXPECT_EQ(::GetWindowLongW(::GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK,
                      BS_DEFPUSHBUTTON);
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(box, IDYES));
            EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
            RECT placed{};
            ::GetWindowRect(box, &placed);
            // Left plus right is twice the box's middle, compared with the full screen width to
            // avoid halving. The 1 allows for rounding: a box 301 wide on a screen of 1920 may lie
            // from 809 to 1110, which adds up to 1919.
            EXPECT_LE(std::abs(placed.left + placed.right - ::GetSystemMetrics(SM_CXSCREEN)), 1);
            EXPECT_LE(std::abs(placed.top + placed.bottom - ::GetSystemMetrics(SM_CYSCREEN)), 1);
            // This also fails when the system menu has no close item: GetMenuState then returns
            // -1, which has the MF_GRAYED bit set.
            EXPECT_FALSE(::GetMenuState(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) &
                         MF_GRAYED);
            // Comes last, because the answer ends the box that the checks above look at.
            GetParam().give(box);
        },
        [&] { answer = MessageDlg(texts::kDownloadQuestion, mtConfirmation, mbYes | mbNo, 0); });
    EXPECT_EQ(answer, GetParam().expected);
}

// Each entry posts its input, so the callback returns before the box acts on it. The access key is
// a WM_SYSCHAR with bit 29 set, as if Alt were held, and its "n" matches the "&N" in the No
// button's text.
const Answer kAnswers[] = {
    {"Enter", [](HWND) { PressKeyIn(VK_RETURN); }, mrYes},
    {"Escape", [](HWND) { PressKeyIn(VK_ESCAPE); }, mrNo},
    {"YesButton", [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDYES), BM_CLICK, 0, 0); },
     mrYes},
    {"NoButton", [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0); }, mrNo},
    {"NoAccessKey",
     [](HWND) { ::PostMessageW(::GetFocus(), WM_SYSCHAR, L'n', 1 | (LPARAM{1} << 29)); }, mrNo},
    {"CloseBox", [](HWND box) { ::PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, mrNo},
};

// GoogleTest allows only letters, digits and underscores in these names, so the entries of
// kAnswers have no spaces in theirs.
INSTANTIATE_TEST_SUITE_P(Answers, ConfirmationTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxesTest, ConfirmYesNoIsTrueOnlyForYes) {
    for (const auto& [key, expected] : {std::pair{VK_RETURN, true}, std::pair{VK_ESCAPE, false}}) {
        // Starts as the opposite of what is expected, so an answer that never arrives fails for
        // both keys.
        bool answer = !expected;
        AnswerNextDialog([key = key](HWND) { PressKeyIn(key); },
                         [&] { answer = ConfirmYesNo(texts::kDownloadQuestion); });
        EXPECT_EQ(answer, expected) << key;
    }
}

// An exception that leaves a click handler shows the application's error box over the
// window, and the window goes on.
TEST_F(BoxesTest, HandlerErrorsShowTheApplicationsBox) {
    ShowWindow();
    form->Button1->OnClick = [](TObject*) { throw vantrel::Exception("書き込めません"); };
    std::wstring caption;
    bool text = false;
    HWND owner = nullptr;
    // The click is sent, not posted: SendMessageW returns only after the handler has thrown and
    // its error box has been answered, so the values noted in the callback are ready for the
    // checks below.
    AnswerNextDialog(
        [&](HWND box) {
            caption = RawText(box);
            // The box adds a full stop to the exception's message.
            text = ShowsText(box, L"書き込めません.");
            owner = ::GetWindow(box, GW_OWNER);
            PressKeyIn(VK_RETURN);
        },
        [&] { ::SendMessageW(Handle(form->Button1), BM_CLICK, 0, 0); });
    EXPECT_EQ(caption, L"Vantrel");
    EXPECT_TRUE(text);
    EXPECT_EQ(owner, window);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(Application->Terminated());
}

TEST(SystemFilter, EachFileTypeEndedByNuls) {
    using namespace std::string_literals;
    struct Case {
        std::string filter;
        std::wstring expected;
    };
    // Descriptions and patterns come in pairs parted by "|"; each part is ended by a NUL and the
    // whole list by one more. Spaces around patterns and empty patterns go, so " *.cgi ; *.pl ;"
    // becomes "*.cgi;*.pl". A pair left without patterns is dropped, as is a description with
    // nothing after it, and if no pair remains the result is empty, without even the closing NUL.
    // The s suffix keeps the NULs in the expected strings.
    const Case cases[] = {
        {"Perl scripts|*.cgi;*.pl", L"Perl scripts\0*.cgi;*.pl\0\0"s},
        {"Perl|*.pl|すべて|*.*", L"Perl\0*.pl\0すべて\0*.*\0\0"s},
        {"Perl| *.cgi ; *.pl ;", L"Perl\0*.cgi;*.pl\0\0"s},
        {"Empty|;|Perl|*.pl|dangling", L"Perl\0*.pl\0\0"s},
        {"", L""s},
        {"only a description", L""s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::win32::SystemFilter(c.filter), c.expected) << c.filter;
}

} // namespace
} // namespace vantrel::testing

// The keyboard and the mouse on the main window, its close path and its message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "pane_probe.hpp"
#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/window_handle.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using WindowKeyboardTest = Win32WindowTest;

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The top band, then Open Folder in the bottom band, then the pane; the hidden list is passed.
TEST_F(WindowKeyboardTest, TabVisitsTheEightControlsInOrder) {
    ShowWindow();
    const std::vector<TControl*> order = {form->Edit2,   form->ComboBox1, form->Button4,
                                          form->Button1, form->Button3,   form->RecheckOnSaveBox,
                                          form->Button5, form->Memo3};
    ASSERT_EQ(FocusedControl(), form->Edit2) << "the first control has the focus when shown";
    for (std::size_t i = 1; i <= order.size(); ++i) {
        PressKey(window, VK_TAB);
        EXPECT_EQ(FocusedControl(), order[i % order.size()]) << "Tab number " << i;
    }
    for (std::size_t i = order.size(); i > 0; --i) {
        PressKey(window, VK_TAB, {VK_SHIFT});
        EXPECT_EQ(FocusedControl(), order[i - 1]) << "Shift+Tab back to " << i - 1;
    }
    // The dialog manager's own walk agrees, in both directions.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const HWND from = Handle(order[i]);
        EXPECT_EQ(::GetNextDlgTabItem(window, from, FALSE), Handle(order[(i + 1) % order.size()]));
        EXPECT_EQ(::GetNextDlgTabItem(window, from, TRUE),
                  Handle(order[(i + order.size() - 1) % order.size()]));
    }
}

// In the pane Tab moves on and leaves the text alone; Enter changes nothing, as the pane is
// read-only.
TEST_F(WindowKeyboardTest, TabLeavesThePaneAndEnterChangesNothing) {
    ShowWindow();
    form->Memo3->SetText("ab");
    form->Memo3->SetFocus();
    const HWND pane = Handle(form->Memo3);
    SelectInPane(pane, {0, 2}, {0, 2});
    PressKey(window, VK_RETURN);
    EXPECT_EQ(form->Memo3->Text(), "ab");
    EXPECT_EQ(FocusedControl(), form->Memo3);
    PressKey(window, VK_TAB);
    EXPECT_EQ(FocusedControl(), form->Edit2);
    EXPECT_EQ(form->Memo3->Text(), "ab");
    // Escape in the pane neither closes anything nor changes the text.
    form->Memo3->SetFocus();
    PressKey(window, VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(Handle(form->Panel1)));
    EXPECT_TRUE(::IsWindowVisible(Handle(form->Memo3)));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(form->Memo3->Text(), "ab");
}

// Access keys press their buttons from anywhere in the window, the pane included; Enter and
// the space bar press the button that has the focus.
TEST_F(WindowKeyboardTest, AccessKeysEnterAndSpacePressButtons) {
    ShowWindow();
    std::map<std::string, int> clicks;
    for (TButton* button : {form->Button4, form->Button1, form->Button3})
        button->OnClick = [&clicks, button](TObject* sender) {
            EXPECT_EQ(sender, button);
            ++clicks[button->Name()];
        };
    struct Case {
        TControl* focused;
        wchar_t letter;
        const char* pressed;
    };
    const Case cases[] = {
        {form->Edit2, L'o', "Button4"},
        {form->Memo3, L'c', "Button1"},
        {form->ComboBox1, L'x', "Button3"},
        {form->Memo3, L'X', "Button3"},
    };
    for (const Case& c : cases) {
        clicks.clear();
        c.focused->SetFocus();
        PressAccessKey(window, c.letter);
        EXPECT_EQ(clicks, (std::map<std::string, int>{{c.pressed, 1}})) << char(c.letter);
    }
    for (UINT key : {VK_RETURN, VK_SPACE}) {
        clicks.clear();
        form->Button1->SetFocus();
        PressKey(window, key);
        EXPECT_EQ(clicks, (std::map<std::string, int>{{"Button1", 1}})) << key;
    }
    // Enter elsewhere presses nothing.
    clicks.clear();
    form->Edit2->SetFocus();
    PressKey(window, VK_RETURN);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(WindowKeyboardTest, PathBoxSelectsItsTextUnlessClicked) {
    ShowWindow();
    form->Edit2->SetText("C:\\スクリプト\\a.pl");
    const HWND path = Handle(form->Edit2);
    const DWORD length = static_cast<DWORD>(::GetWindowTextLengthW(path));

    form->Button1->SetFocus();
    form->Edit2->SetFocus();
    EXPECT_EQ(Selection(path), std::make_pair(DWORD{0}, length)) << "focus by the program";

    form->ComboBox1->SetFocus();
    PressKey(window, VK_TAB, {VK_SHIFT});
    ASSERT_EQ(FocusedControl(), form->Edit2);
    EXPECT_EQ(Selection(path), std::make_pair(DWORD{0}, length)) << "focus by Shift+Tab";

    form->Button1->SetFocus();
    const LPARAM nearLeft = MAKELPARAM(4, 8);
    ::SendMessageW(path, WM_LBUTTONDOWN, MK_LBUTTON, nearLeft);
    ::SendMessageW(path, WM_LBUTTONUP, 0, nearLeft);
    const auto [start, end] = Selection(path);
    EXPECT_EQ(start, end) << "a click places the caret";
}

TEST_F(WindowKeyboardTest, MouseClicksRunTheHandlers) {
    ShowWindow();
    int bannerClicks = 0, checkClicks = 0;
    form->Image10->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, form->Image10);
        ++bannerClicks;
    };
    form->Button1->OnClick = [&](TObject*) { ++checkClicks; };
    const HWND banner = Handle(form->Image10);
    ::SendMessageW(banner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(banner, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    ::SendMessageW(Handle(form->Button1), BM_CLICK, 0, 0);
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(checkClicks, 1);
}

// The banner shown, counting its clicks.
class BannerTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        ShowWindow();
        form->Image10->OnClick = [this](TObject*) { ++clicks; };
        banner = Handle(form->Image10);
    }

    int clicks = 0;
    HWND banner = nullptr;
};

// The banner acts once the button comes up over it after going down on it, as a push button
// does; between the two it holds the mouse, so that the release is seen wherever it happens.
TEST_F(BannerTest, ClicksOnReleaseOverIt) {
    const LPARAM inside = MAKELPARAM(10, 10);
    const LPARAM lastPixel = MAKELPARAM(form->Image10->Width - 1, form->Image10->Height - 1);
    const LPARAM right = MAKELPARAM(form->Image10->Width + 20, 10);
    const LPARAM above = MAKELPARAM(10, static_cast<WORD>(-5));
    const auto press = [&](UINT message) { ::SendMessageW(banner, message, MK_LBUTTON, inside); };
    const auto release = [&](LPARAM where) { ::SendMessageW(banner, WM_LBUTTONUP, 0, where); };

    press(WM_LBUTTONDOWN);
    EXPECT_EQ(clicks, 0) << "nothing happens on the press";
    EXPECT_EQ(::GetCapture(), banner) << "the banner holds the mouse until the release";
    release(lastPixel);
    EXPECT_EQ(clicks, 1) << "pressed on it, released over it";
    EXPECT_EQ(::GetCapture(), nullptr);

    struct Case {
        const char* name;
        bool pressed;
        LPARAM releasedAt;
    };
    const Case noClick[] = {
        {"released right of it", true, right},
        {"released above it", true, above},
        {"released over it without a press on it", false, inside},
    };
    for (const Case& c : noClick) {
        clicks = 0;
        if (c.pressed)
            press(WM_LBUTTONDOWN);
        release(c.releasedAt);
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }

    // A quick second click arrives as a double click: it is a click all the same.
    clicks = 0;
    press(WM_LBUTTONDOWN);
    release(inside);
    press(WM_LBUTTONDBLCLK);
    EXPECT_EQ(clicks, 1);
    release(inside);
    EXPECT_EQ(clicks, 2);

    // The mouse taken away between press and release (another window captured it): the
    // release that follows clicks nothing.
    clicks = 0;
    press(WM_LBUTTONDOWN);
    ::SetCapture(window);
    ::ReleaseCapture();
    release(inside);
    EXPECT_EQ(clicks, 0);
}

// The same through the system's mouse input: the press and the release find the picture, and
// a release away from it after a press on it clicks nothing.
TEST_F(BannerTest, TakesTheMousesClick) {
    RECT onScreen{};
    ::GetWindowRect(banner, &onScreen);

    MoveMouseTo(window, {onScreen.left + 10, onScreen.top + 10});
    PressMouseButton(window, MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(::GetCapture(), banner);
    PressMouseButton(window, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(clicks, 1);

    PressMouseButton(window, MOUSEEVENTF_LEFTDOWN);
    MoveMouseTo(window, {onScreen.left - 30, onScreen.top + 10});
    PressMouseButton(window, MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(clicks, 1) << "released left of it";
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Every way of closing runs the close path once and ends the program: the window stays
// until the program destroys it, and a loop not yet running ends at once.
struct CloseWay {
    const char* name;
    void (*close)(HWND window, TForm1& form);
};

class CloseTest : public Win32WindowTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseTest, RunsTheClosePathOnceAndEndsTheProgram) {
    ShowWindow();
    int closes = 0;
    form->OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, form);
        EXPECT_EQ(action, TCloseAction::caHide);
        ++closes;
    };
    GetParam().close(window, *form);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(::IsWindow(window));

    auto loopRan = std::make_shared<bool>(false);
    RunInMessageLoop([loopRan] { *loopRan = true; });
    Application->Run();
    EXPECT_FALSE(*loopRan);
}

const CloseWay kCloseWays[] = {
    {"CloseMessage", [](HWND window, TForm1&) { ::SendMessageW(window, WM_CLOSE, 0, 0); }},
    {"SystemMenu",
     [](HWND window, TForm1&) { ::SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"AltF4",
     [](HWND window, TForm1& form) {
         form.Memo3->SetFocus();
         MSG key{::GetFocus(), WM_SYSKEYDOWN, VK_F4, 1 | (LPARAM{1} << 29), 0, {}};
         platform::win32::HandleLoopMessage(window, key);
         HandleWaitingMessages(window);
     }},
    {"CloseButton",
     [](HWND, TForm1& form) {
         ::SendMessageW(platform::win32::WindowHandleOf(form.Button3), BM_CLICK, 0, 0);
     }},
    {"CloseAccessKey",
     [](HWND window, TForm1& form) {
         form.Edit2->SetFocus();
         PressAccessKey(window, L'x');
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::ValuesIn(kCloseWays),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop shows the window in the middle of the display, the path box focused with its text
// selected, and runs until the close path ends it.
TEST_F(WindowKeyboardTest, TheLoopShowsTheWindowAndRunsUntilClosed) {
    form->Edit2->SetText("C:\\a b.pl");
    bool ran = false;
    RunInMessageLoop([&] {
        ran = true;
        EXPECT_TRUE(::IsWindowVisible(window));
        EXPECT_EQ(::GetActiveWindow(), window);
        const RECT placed = PlaceOf(window);
        EXPECT_EQ(placed.left, std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - form->Width) / 2));
        EXPECT_EQ(placed.top, std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - form->Height) / 2));
        EXPECT_EQ(FocusedControl(), form->Edit2);
        const auto length = static_cast<DWORD>(::GetWindowTextLengthW(Handle(form->Edit2)));
        EXPECT_EQ(Selection(Handle(form->Edit2)), std::make_pair(DWORD{0}, length));
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    });
    Application->Run();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(::IsWindow(window));
}

// Focus comes back to the control that had it when the window is activated again.
TEST_F(WindowKeyboardTest, ActivationBringsTheFocusBack) {
    ShowWindow();
    form->Button3->SetFocus();
    ::SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    ::SetFocus(nullptr);
    ::SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(FocusedControl(), form->Button3);
}

TEST(FirstShow, FollowsTheStartersShowCommand) {
    struct Case {
        DWORD flags;
        WORD show;
        int expected;
    };
    const Case cases[] = {
        {0, SW_SHOWMAXIMIZED, SW_SHOWNORMAL},
        {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
        {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
        {STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, SW_SHOWNORMAL},
        {STARTF_USESHOWWINDOW, SW_HIDE, SW_SHOWNORMAL},
        {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        STARTUPINFOW startup{};
        startup.dwFlags = c.flags;
        startup.wShowWindow = c.show;
        EXPECT_EQ(platform::win32::FirstShowCommand(startup), c.expected)
            << c.flags << " " << c.show;
    }
}

} // namespace
} // namespace vantrel::testing

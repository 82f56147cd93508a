// The window while a check runs: the handler that waits lets the loop's events run, handlers
// queued for the loop, Escape pressing the cancel button, disabled controls, the busy pointer,
// and panes that fill fast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pane_probe.hpp"
#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/wide_text.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using WindowCheckTest = Win32WindowTest;

// Waiting events run inside the handler that lets them; a handler queued meanwhile waits for
// the main loop, which runs it once that handler is over. One queued before the loop runs
// finds the window shown.
TEST_F(WindowCheckTest, QueuedHandlersRunInTheMainLoopOnly) {
    std::vector<std::string> events;
    Application->Queue(
        [&] { events.push_back(::IsWindowVisible(window) ? "first, shown" : "first, hidden"); });
    RunInMessageLoop([&] {
        Application->Queue([&] { events.push_back("queued"); });
        RunInMessageLoop([&] { events.push_back("event"); });
        Application->ProcessMessages();
        events.push_back("handler over");
        Application->Queue([] { Application->Terminate(); });
    });
    Application->Run();
    EXPECT_EQ(events,
              (std::vector<std::string>{"first, shown", "event", "handler over", "queued"}));
}

// The end of the main loop is left for the main loop: a nested round sees it and returns.
TEST_F(WindowCheckTest, PendingEventsLeaveTheLoopsEndToTheLoop) {
    ::PostQuitMessage(3);
    int ran = 0;
    RunInMessageLoop([&] { ++ran; });
    Application->ProcessMessages();
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    HandleWaitingMessages(window);
    EXPECT_EQ(ran, 1);
}

// Escape presses the cancel button wherever the focus is, the pane and no control at all
// included; without a cancel button it presses nothing.
TEST_F(WindowCheckTest, EscapeAnywherePressesTheCancelButton) {
    ShowWindow();
    int clicks = 0;
    form->Button1->OnClick = [&](TObject*) { ++clicks; };
    form->Button1->Cancel = true;
    for (TControl* focused : std::vector<TControl*>{form->Edit2, form->ComboBox1, form->Button3,
                                                    form->Memo3, form->Button1}) {
        focused->SetFocus();
        const int before = clicks;
        PressKey(window, VK_ESCAPE);
        EXPECT_EQ(clicks, before + 1) << focused->Name();
    }
    // No control has the focus: keys come to the window as system keys.
    ::SetFocus(nullptr);
    MSG escape{window, WM_SYSKEYDOWN, VK_ESCAPE, 1, ::GetTickCount(), {}};
    platform::win32::HandleLoopMessage(window, escape);
    EXPECT_EQ(clicks, 6);

    form->Button1->Cancel = false;
    form->Memo3->SetFocus();
    PressKey(window, VK_ESCAPE);
    EXPECT_EQ(clicks, 6);
    EXPECT_FALSE(Application->Terminated());
}

// A disabled control takes no input; the focus it had goes on to the next control in tab
// order that takes it.
TEST_F(WindowCheckTest, DisabledControlsHandTheFocusOn) {
    ShowWindow();
    form->ComboBox1->SetFocus();
    const std::vector<TControl*> inputs = {form->Edit2, form->ComboBox1, form->Button4};
    for (TControl* control : inputs) {
        control->Enabled = false;
        control->UpdateLook();
    }
    for (TControl* control : inputs)
        EXPECT_FALSE(::IsWindowEnabled(Handle(control))) << control->Name();
    EXPECT_EQ(FocusedControl(), form->Button1);
    PressKey(window, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(FocusedControl(), form->Memo3) << "Shift+Tab passes over the disabled controls";

    for (TControl* control : inputs) {
        control->Enabled = true;
        control->UpdateLook();
        EXPECT_TRUE(::IsWindowEnabled(Handle(control))) << control->Name();
    }
}

// The busy pointer shows over the pane while its cursor says so, and only there.
TEST_F(WindowCheckTest, TheBusyPointerShowsOverThePane) {
    ShowWindow();
    const HCURSOR busy = ::LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR text = ::LoadCursorW(nullptr, IDC_IBEAM);
    const auto pointerOver = [&](const TControl* control) {
        RECT place{};
        ::GetWindowRect(Handle(control), &place);
        MoveMouseTo(window, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        return ::GetCursor();
    };
    form->Memo3->Cursor = TCursor::crHourGlass;
    form->Memo3->UpdateLook();
    EXPECT_EQ(pointerOver(form->Memo3), busy);
    EXPECT_EQ(pointerOver(form->Edit2), text);
    EXPECT_EQ(pointerOver(form->Memo3), busy);
    // Changed while the mouse rests over the pane.
    form->Memo3->Cursor = TCursor::crDefault;
    form->Memo3->UpdateLook();
    EXPECT_EQ(::GetCursor(), text);
}

// A hidden pane holds its text as it came: it does not index or draw a long line nobody
// sees. Shown, the pane shows it.
TEST_F(WindowCheckTest, AHiddenPaneKeepsItsTextAsItCame) {
    const std::string text = "出力\n" + std::string(40000, 'x') + "\n";
    form->Memo2->SetText(text);
    const HWND pane = Handle(form->Memo2);
    EXPECT_EQ(RawText(pane), L"");
    EXPECT_TRUE(platform::win32::PaneRowsOnScreen(pane).size() <= 1);
    EXPECT_TRUE(form->Memo2->Text() == text);
    form->Memo2->Lines.Add("more");
    EXPECT_TRUE(form->Memo2->Text() == text + "more\n");

    form->Memo2->Visible = true;
    form->Memo2->UpdateLook();
    EXPECT_TRUE(RawText(pane).starts_with(L"出力\r\nxxx"));
    ASSERT_TRUE(RowOfLine(pane, 0));
    EXPECT_EQ(RowOfLine(pane, 0)->text, L"出力");
    EXPECT_TRUE(form->Memo2->Text() == text + "more\n");
}

// A notice after the result is added to what the pane shows; the view and the selection stay
// where they were.
TEST_F(WindowCheckTest, ANoticeIsAddedToTheShownResult) {
    ShowWindow();
    std::string result;
    for (int line = 1; line <= 200; ++line)
        result += "warning " + std::to_string(line) + "\n";
    const std::string longLine(12000, 'y');
    form->Memo3->SetText(longLine + "\n" + result);
    const HWND pane = Handle(form->Memo3);
    SelectInPane(pane, {1, 3}, {1, 5});
    ::SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    const std::size_t firstLine = FirstLineShown(pane);
    ASSERT_GT(firstLine, 100u);

    form->Memo3->Lines.Add("チェックを中止しました。");

    const std::string expected = longLine + "\n" + result + "チェックを中止しました。\n";
    EXPECT_TRUE(form->Memo3->Text() == expected);
    const std::wstring shown = RawText(pane);
    EXPECT_TRUE(shown.ends_with(L"200\r\nチェックを中止しました。\r\n"))
        << "ends with: " << platform::win32::Utf8FromWide(shown.substr(shown.size() - 20));
    EXPECT_EQ(FirstLineShown(pane), firstLine);
    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{1, 3}, PanePlace{1, 5}));
    form->Memo3->SetFocus();
    PressKey(window, VK_END, {VK_CONTROL});
    EXPECT_EQ(RowOfLine(pane, 201)->text, L"チェックを中止しました。");
}

} // namespace
} // namespace vantrel::testing

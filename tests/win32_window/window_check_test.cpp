// The window while a check runs: the handler that waits lets the loop's events run, handlers
// queued for the loop, Escape pressing the cancel button, disabled controls, the busy pointer,
// and panes that fill fast.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/wide_text.hpp"
#include "window_fixture.hpp"

// The rich edit's messages, after the window system's declarations as the toolkit makes them.
#include <richedit.h>

namespace vantrel::testing {
namespace {

using WindowCheckTest = Win32WindowTest;

// Counts the characters a control is handed while this lives, however they come: set as its
// text, streamed in, or put over its selection. A control laid out again with the pane's whole
// text is handed all of it. One at a time.
class HandedCharacters {
public:
    explicit HandedCharacters(HWND control) : control_(control) {
        current_ = this;
        previous_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HandedCharacters::Procedure)));
    }
    ~HandedCharacters() {
        ::SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        current_ = nullptr;
    }
    HandedCharacters(const HandedCharacters&) = delete;
    HandedCharacters& operator=(const HandedCharacters&) = delete;

    std::size_t Count() const { return count_; }

private:
    // The stream's own reader, and where it counts what that reader gives.
    struct CountedStream {
        EDITSTREAMCALLBACK read;
        DWORD_PTR cookie;
        std::size_t bytes = 0;
    };

    static DWORD CALLBACK CountStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* given) {
        auto& counted = *reinterpret_cast<CountedStream*>(cookie);
        const DWORD error = counted.read(counted.cookie, buffer, size, given);
        counted.bytes += static_cast<std::size_t>(*given);
        return error;
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        HandedCharacters& self = *current_;
        switch (message) {
        case WM_SETTEXT:
        case EM_REPLACESEL:
            if (lParam != 0)
                self.count_ += std::wcslen(reinterpret_cast<const wchar_t*>(lParam));
            break;
        case EM_SETTEXTEX:
            if (lParam != 0)
                self.count_ += reinterpret_cast<const SETTEXTEX*>(wParam)->codepage == 1200
                                   ? std::wcslen(reinterpret_cast<const wchar_t*>(lParam))
                                   : std::strlen(reinterpret_cast<const char*>(lParam));
            break;
        case EM_STREAMIN: {
            auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
            CountedStream counted{stream->pfnCallback, stream->dwCookie};
            EDITSTREAM wrapped = *stream;
            wrapped.dwCookie = reinterpret_cast<DWORD_PTR>(&counted);
            wrapped.pfnCallback = &CountStream;
            const LRESULT result = ::CallWindowProcW(self.previous_, window, message, wParam,
                                                     reinterpret_cast<LPARAM>(&wrapped));
            stream->dwError = wrapped.dwError;
            self.count_ +=
                (wParam & SF_UNICODE) != 0 ? counted.bytes / sizeof(wchar_t) : counted.bytes;
            return result;
        }
        default:
            break;
        }
        return ::CallWindowProcW(self.previous_, window, message, wParam, lParam);
    }

    static inline HandedCharacters* current_ = nullptr;
    HWND control_;
    WNDPROC previous_ = nullptr;
    std::size_t count_ = 0;
};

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

// A hidden pane keeps its text out of its control, which never lays it out: a long line that
// the control would take many seconds to wrap is not handed to it. Shown, the pane shows it.
TEST_F(WindowCheckTest, AHiddenPaneKeepsALongLineOutOfItsControl) {
    const std::string text = "出力\n" + std::string(40000, 'x') + "\n";
    {
        const HandedCharacters handed(Handle(form->Memo2));
        form->Memo2->SetText(text);
        EXPECT_EQ(handed.Count(), 0u);
    }
    EXPECT_EQ(RawText(Handle(form->Memo2)), L"");
    EXPECT_EQ(form->Memo2->Text(), text);

    form->Memo2->SetText("出力\n");
    form->Memo2->Visible = true;
    form->Memo2->UpdateLook();
    EXPECT_EQ(RawText(Handle(form->Memo2)), L"出力\r\n");
    EXPECT_EQ(form->Memo2->Text(), "出力\n");
}

// A notice after the result is added to what the pane shows, not laid out with it once more;
// the view and the selection stay where they were.
TEST_F(WindowCheckTest, ANoticeIsAddedToTheShownResult) {
    ShowWindow();
    std::string result;
    for (int line = 1; line <= 200; ++line)
        result += "warning " + std::to_string(line) + "\n";
    const std::string longLine(12000, 'y');
    form->Memo3->SetText(longLine + "\n" + result);
    const HWND pane = Handle(form->Memo3);
    ::SendMessageW(pane, EM_SETSEL, 3, 5);
    ::SendMessageW(pane, EM_LINESCROLL, 0, 20);
    const LRESULT firstLine = ::SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0);

    std::size_t handed = 0;
    {
        const HandedCharacters counting(pane);
        form->Memo3->Lines.Add("チェックを中止しました。");
        handed = counting.Count();
    }
    // Laying the long line out again would take over a second: the control is handed the
    // notice and its line break, not the text it already shows.
    EXPECT_GT(handed, 0u) << "the notice was not seen reaching the control";
    EXPECT_LE(handed, std::wstring(L"チェックを中止しました。\r").size());

    // Compared whole, printed in part: the long line would fill the log.
    const std::string expected = longLine + "\n" + result + "チェックを中止しました。\n";
    EXPECT_TRUE(form->Memo3->Text() == expected);
    const std::wstring shown = RawText(Handle(form->Memo3));
    EXPECT_TRUE(shown.ends_with(L"200\r\nチェックを中止しました。\r\n"))
        << "ends with: " << platform::win32::Utf8FromWide(shown.substr(shown.size() - 20));
    EXPECT_EQ(shown.size(), longLine.size() + 2 + result.size() + 200 + 14);
    EXPECT_EQ(::SendMessageW(pane, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
    DWORD selStart = 0, selEnd = 0;
    ::SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                   reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 3u);
    EXPECT_EQ(selEnd, 5u);
}

} // namespace
} // namespace vantrel::testing

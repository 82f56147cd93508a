// A control's hint, form-wide shortcuts, a pane's own context-menu entries and the clipboard on
// the Win32 toolkit, on a small form of the test's own.
#include <gtest/gtest.h>

#include "platform/win32/toolkit_win32_system.hpp"

#include <commctrl.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/texts.hpp"
#include "pane_probe.hpp"
#include "platform/clipboard.hpp"
#include "platform/win32/window_handle.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::WindowHandleOf;

class FeatureForm : public TForm {
public:
    FeatureForm() : TForm("FeatureForm") {
        Width = 480;
        Height = 360;
        Label = Add<TLabel>("Label");
        Label->SetBounds(8, 8, 100, 14);
        Label->SetText("verdict");
        Label->Hint = "perl -wc \"a b.pl\"\nin C:\\scripts & more";
        Edit = Add<TEdit>("Edit");
        Edit->SetBounds(8, 30, 200, 21);
        Edit->TabOrder = 0;
        Memo = Add<TMemo>("Memo");
        Memo->SetBounds(8, 60, 460, 260);
        Memo->TabOrder = 1;
        AddShortCut({'C', true, true}, [this](TObject* sender) {
            ran.push_back(sender == this ? "Ctrl+Shift+C" : "wrong sender");
        });
    }
    TLabel* Label;
    TEdit* Edit;
    TMemo* Memo;
    std::vector<std::string> ran;
};

class WindowFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->DestroyForms();
        Application->Initialize();
        Application->Title = texts::kApplicationTitle;
        Application->CreateForm(form);
        window = WindowHandleOf(form);
        ASSERT_NE(window, nullptr);
        ::ShowWindow(window, SW_SHOWNORMAL);
        ::SetForegroundWindow(window);
        HandleWaitingMessages(window);
    }
    void TearDown() override {
        Application->DestroyForms();
        HandleWaitingMessages(nullptr);
    }
    HWND Handle(const TControl* control) const { return WindowHandleOf(control); }

    FeatureForm* form = nullptr;
    HWND window = nullptr;
};

// --- the hint ----------------------------------------------------------------------------

std::vector<HWND> TipsOfThisThread() {
    std::vector<HWND> tips;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM found) -> BOOL {
            wchar_t windowClass[32] = {};
            ::GetClassNameW(candidate, windowClass, 32);
            if (std::wstring(windowClass) == TOOLTIPS_CLASSW)
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(candidate);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tips));
    return tips;
}

struct Tip {
    HWND tip;
    std::wstring text;
};

// The tip that has `control` as its tool, with the text it shows; none when no tip has it.
std::optional<Tip> TipOf(HWND control) {
    for (const HWND tip : TipsOfThisThread()) {
        wchar_t text[1024] = {};
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = ::GetParent(control);
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        if (!::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
            continue;
        tool.lpszText = text;
        ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
        return Tip{tip, text};
    }
    return std::nullopt;
}

// The tip watches the control's own window, shows the hint with its line break as CR LF over
// several lines, and follows the hint's changes; a label then lets the mouse reach it.
TEST_F(WindowFeaturesTest, HintIsTheTipOfTheControlsWindow) {
    const HWND label = Handle(form->Label);
    const std::optional<Tip> tip = TipOf(label);
    ASSERT_TRUE(tip.has_value());
    EXPECT_EQ(tip->text, L"perl -wc \"a b.pl\"\r\nin C:\\scripts & more");
    EXPECT_GT(::SendMessageW(tip->tip, TTM_GETMAXTIPWIDTH, 0, 0), 0) << "lines break";
    EXPECT_NE(::GetWindowLongW(tip->tip, GWL_STYLE) & TTS_NOPREFIX, 0) << "& shows";
    EXPECT_NE(::GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY, 0);
    EXPECT_EQ(::SendMessageW(label, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_FALSE(TipOf(Handle(form->Edit)).has_value());

    form->Label->Hint = "エラー 1";
    form->Label->UpdateLook();
    form->Edit->Hint = "path";
    form->Edit->UpdateLook();
    ASSERT_TRUE(TipOf(label).has_value());
    EXPECT_EQ(TipOf(label)->text, L"エラー 1");
    ASSERT_TRUE(TipOf(Handle(form->Edit)).has_value());
    EXPECT_EQ(TipOf(Handle(form->Edit))->text, L"path");

    form->Label->Hint.clear();
    form->Label->UpdateLook();
    EXPECT_FALSE(TipOf(label).has_value());
    EXPECT_EQ(::GetWindowLongW(label, GWL_STYLE) & SS_NOTIFY, 0);
}

// --- the clipboard -----------------------------------------------------------------------

std::wstring ClipboardText() {
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return L"(clipboard not open)";
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

void EmptyTheClipboard() {
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

// The text goes as UTF-16 with CR LF line breaks, owned by the main window.
TEST_F(WindowFeaturesTest, CopiedTextIsOnTheClipboardWithCrLf) {
    platform::CopyTextToClipboard("perl -wc \"C:\\作業\\a b.pl\"\nsecond\n");
    EXPECT_EQ(ClipboardText(), L"perl -wc \"C:\\作業\\a b.pl\"\r\nsecond\r\n");
    EXPECT_EQ(::GetClipboardOwner(), window);
}

// --- the shortcuts -----------------------------------------------------------------------

// The chord pressed in the focused edit box or pane runs the form's handler and types nothing;
// one added once the window is up works too; plain Ctrl+C in the edit box still copies its
// selection and runs nothing.
TEST_F(WindowFeaturesTest, ShortCutsRunFromAnyControlAndLeaveCtrlCToTheEditBox) {
    form->AddShortCut({'k', true, false}, [this](TObject*) { form->ran.push_back("Ctrl+K"); });
    form->Edit->SetText("selected text");
    form->Memo->SetText("pane");
    const HWND edit = Handle(form->Edit);
    ::SetFocus(edit);
    PressKey(window, 'C', {VK_CONTROL, VK_SHIFT});
    PressKey(window, 'K', {VK_CONTROL});
    PressKey(window, 'K', {VK_CONTROL, VK_SHIFT}); // no such chord
    ::SetFocus(Handle(form->Memo));
    PressKey(window, 'C', {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(form->ran, (std::vector<std::string>{"Ctrl+Shift+C", "Ctrl+K", "Ctrl+Shift+C"}));
    EXPECT_TRUE(form->Edit->Text() == "selected text") << form->Edit->Text();
    EXPECT_TRUE(form->Memo->Text() == "pane") << form->Memo->Text();

    form->ran.clear();
    EmptyTheClipboard();
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    PressKey(window, 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), L"selected text");
    EXPECT_TRUE(form->ran.empty());
}

// --- the pane's menu ---------------------------------------------------------------------

struct MenuEntry {
    std::wstring text; // a separator as "-"
    bool grayed;
    bool operator==(const MenuEntry&) const = default;
};

HWND ShownMenuWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND candidate, LPARAM result) -> BOOL {
            wchar_t windowClass[16] = {};
            ::GetClassNameW(candidate, windowClass, 16);
            if (std::wstring(windowClass) == L"#32768" && ::IsWindowVisible(candidate)) {
                *reinterpret_cast<HWND*>(result) = candidate;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

thread_local std::function<bool()> pendingMenuStep;

void CALLBACK OfferMenuStep(HWND, UINT, UINT_PTR timer, DWORD) {
    if (pendingMenuStep && pendingMenuStep()) {
        ::KillTimer(nullptr, timer);
        pendingMenuStep = nullptr;
    }
}

// Asks the pane for its context menu as a click of the right button does (or, with `at` -1, as
// the keyboard does); once the menu is up, reads its entries and its place on the screen and
// types `key` into it (an entry's access key chooses it, Escape closes the menu).
std::vector<MenuEntry> UseContextMenu(HWND pane, WPARAM key, LPARAM at = 0, RECT* place = nullptr) {
    std::vector<MenuEntry> entries;
    pendingMenuStep = [&entries, key, place] {
        const HWND menuWindow = ShownMenuWindow();
        if (menuWindow == nullptr)
            return false;
        if (place != nullptr)
            ::GetWindowRect(menuWindow, place);
        const auto menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            wchar_t text[128] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            const bool separator = (state & MF_SEPARATOR) != 0;
            entries.push_back({separator ? L"-" : text, !separator && (state & MF_GRAYED) != 0});
        }
        if (key == VK_ESCAPE)
            ::PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
        else
            ::PostMessageW(menuWindow, WM_CHAR, key, 0);
        return true;
    };
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &OfferMenuStep);
    RECT bounds{};
    ::GetWindowRect(pane, &bounds);
    ::SendMessageW(pane, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane),
                   at != 0 ? at : MAKELPARAM(bounds.left + 10, bounds.top + 10));
    ::KillTimer(nullptr, timer);
    pendingMenuStep = nullptr;
    return entries;
}

// Copy (for a selection) and Select All, then the pane's entries after a separator; choosing an
// entry runs its handler with the pane as sender, and Select All selects the whole text.
TEST_F(WindowFeaturesTest, PaneMenuHoldsCopySelectAllAndTheEntries) {
    form->Memo->SetText("result\ntext");
    const HWND pane = Handle(form->Memo);
    const std::vector<MenuEntry> plain = UseContextMenu(pane, VK_ESCAPE);
    EXPECT_EQ(plain, (std::vector<MenuEntry>{{L"&Copy", true}, {L"Select &All", false}}));

    std::vector<std::string> chosen;
    form->Memo->AddMenuItem("Copy co&mmand line", [&](TObject* sender) {
        chosen.push_back(sender == form->Memo ? "command line" : "wrong sender");
    });
    form->Memo->AddMenuItem("Second", [&](TObject*) { chosen.push_back("second"); });
    SelectInPane(pane, {0, 0}, {0, 3});
    const std::vector<MenuEntry> entries = UseContextMenu(pane, L'm');
    EXPECT_EQ(entries, (std::vector<MenuEntry>{{L"&Copy", false},
                                               {L"Select &All", false},
                                               {L"-", false},
                                               {L"Copy co&mmand line", false},
                                               {L"Second", false}}));
    HandleWaitingMessages(window);
    EXPECT_EQ(chosen, std::vector<std::string>{"command line"});

    UseContextMenu(pane, L'a');
    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{0, 0}, PanePlace{1, 4}));

    // Copy puts the selection on the clipboard.
    EmptyTheClipboard();
    UseContextMenu(pane, L'c');
    EXPECT_EQ(ClipboardText(), L"result\r\ntext");
}

// Asked for from the keyboard, the menu opens at the caret, wherever the view has scrolled.
TEST_F(WindowFeaturesTest, PaneMenuFromTheKeyboardOpensAtTheCaret) {
    std::string text;
    for (int line = 0; line < 300; ++line)
        text += "line " + std::to_string(line) + "\n";
    form->Memo->SetText(text);
    const HWND pane = Handle(form->Memo);
    SelectInPane(pane, {250, 3}, {250, 3});
    POINT caret{};
    const LRESULT packed = ::SendMessageW(pane, platform::win32::kPanePointOf, 250, 3);
    ASSERT_NE(packed, -1);
    caret = {LOWORD(packed), HIWORD(packed)};
    ::ClientToScreen(pane, &caret);
    RECT menu{};
    UseContextMenu(pane, VK_ESCAPE, -1, &menu);
    EXPECT_LE(std::abs(menu.left - caret.x), 2) << menu.left << " " << caret.x;
    EXPECT_GE(menu.top, caret.y);
    EXPECT_LE(menu.top, caret.y + 40);
}

// Ctrl+C and Ctrl+Insert copy the selection, each line break as CR LF, whatever the text
// holds: a line of Japanese, a character outside the BMP, a tab, a NUL's sign.
TEST_F(WindowFeaturesTest, PaneCopiesTheSelectionWithCrLf) {
    form->Memo->SetText("行 1 エラー\n😀\tx\n\xE2\x90\x80 end\n");
    const HWND pane = Handle(form->Memo);
    ::SetFocus(pane);
    for (const UINT key : {UINT{'C'}, UINT{VK_INSERT}}) {
        EmptyTheClipboard();
        SelectInPane(pane, {0, 4}, {2, 3});
        PressKey(window, key, {VK_CONTROL});
        EXPECT_EQ(ClipboardText(), L"1 エラー\r\n\U0001F600\tx\r\n\u2400") << key;
    }
    // Nothing selected: the clipboard keeps what it held.
    platform::CopyTextToClipboard("kept");
    SelectInPane(pane, {1, 0}, {1, 0});
    PressKey(window, 'C', {VK_CONTROL});
    EXPECT_EQ(ClipboardText(), L"kept");
    EXPECT_TRUE(form->ran.empty());
}

// --- errors ------------------------------------------------------------------------------

// An exception from a shortcut's or an entry's handler shows the "Vantrel" box.
TEST_F(WindowFeaturesTest, AnExceptionFromAShortCutOrAnEntryShowsTheErrorBox) {
    const auto fail = [](TObject*) { throw std::runtime_error("cannot copy"); };
    form->AddShortCut({'J', true, true}, fail);
    form->Memo->AddMenuItem("&Fail", fail);
    const std::function<void()> deliveries[] = {
        [this] {
            ::SetFocus(Handle(form->Edit));
            PressKey(window, 'J', {VK_CONTROL, VK_SHIFT});
        },
        [this] { UseContextMenu(Handle(form->Memo), L'f'); },
    };
    for (const auto& deliver : deliveries) {
        std::wstring caption;
        AnswerNextDialog(
            [&](HWND box) {
                caption = RawText(box);
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            },
            deliver);
        EXPECT_EQ(caption, L"Vantrel");
    }
}

} // namespace
} // namespace vantrel::testing

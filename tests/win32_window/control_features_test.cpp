// The Win32 peers of a check box, a label's text colour, a pane's line colours, its chosen
// line and its being read-only, and files dropped on a form, on a small form of the test's own.
#include <gtest/gtest.h>

#include "platform/win32/toolkit_win32_system.hpp"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "pane_probe.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::WindowHandleOf;

// A top band with a label, a button and two check boxes (one a focus stop, one not), a label
// on the form itself, and a pane that fills the rest.
class FeatureForm : public TForm {
public:
    FeatureForm() : TForm("FeatureForm") {
        Width = 480;
        Height = 360;
        Band = Add<TPanel>("Band");
        Band->SetBounds(0, 0, 480, 64);
        Band->Align = TAlign::alTop;
        Band->TabOrder = 0;
        BandLabel = Band->Add<TLabel>("BandLabel");
        BandLabel->SetBounds(8, 8, 100, 12);
        BandLabel->SetText("verdict");
        Button = Band->Add<TButton>("Button");
        Button->SetBounds(8, 30, 75, 25);
        Button->TabOrder = 0;
        Button->SetText("&Go");
        Box = Band->Add<TCheckBox>("Box");
        Box->SetBounds(100, 34, 150, 17);
        Box->TabOrder = 1;
        Box->SetText("&Re-check on save");
        Box->OnClick = [this](TObject* sender) { clicks.push_back({sender, Box->Checked}); };
        QuietBox = Band->Add<TCheckBox>("QuietBox");
        QuietBox->SetBounds(260, 34, 150, 17);
        QuietBox->SetText("No focus");
        FormLabel = Add<TLabel>("FormLabel");
        FormLabel->SetBounds(400, 70, 60, 12);
        FormLabel->SetText("on the form");
        Memo = Add<TMemo>("Memo");
        Memo->SetBounds(0, 64, 480, 296);
        Memo->Align = TAlign::alClient;
        Memo->TabOrder = 1;
        Memo->OnLineActivate = [this](TObject*, int line, bool& handled) {
            chosenLines.push_back(line);
            handled = handleChosenLine;
        };
        OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) {
            EXPECT_EQ(sender, this);
            drops.push_back(files);
        };
    }

    TPanel* Band;
    TLabel* BandLabel;
    TButton* Button;
    TCheckBox* Box;
    TCheckBox* QuietBox;
    TLabel* FormLabel;
    TMemo* Memo;

    struct Click {
        TObject* sender;
        bool checked; // Checked as the handler saw it
    };
    std::vector<Click> clicks;
    std::vector<int> chosenLines;
    bool handleChosenLine = true;
    std::vector<std::vector<std::string>> drops;
};

class ControlFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->DestroyForms();
        Application->Initialize();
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
    HWND Pane() const { return Handle(form->Memo); }

    FeatureForm* form = nullptr;
    HWND window = nullptr;
};

// --- the check box -----------------------------------------------------------------------

LRESULT Shown(HWND box) {
    return ::SendMessageW(box, BM_GETCHECK, 0, 0);
}

// Each way the user clicks the box turns Checked over before the handler runs, and the box
// shows it; a second click turns it back.
TEST_F(ControlFeaturesTest, CheckBoxClickTurnsCheckedOverAndRunsTheHandler) {
    struct Way {
        const char* name;
        void (*click)(HWND mainWindow, HWND box);
    };
    const Way ways[] = {
        {"mouse",
         [](HWND mainWindow, HWND box) {
             ::PostMessageW(box, BM_CLICK, 0, 0);
             HandleWaitingMessages(mainWindow);
         }},
        {"Space",
         [](HWND mainWindow, HWND box) {
             ::SetFocus(box);
             PressKey(mainWindow, VK_SPACE);
         }},
        {"access key", [](HWND mainWindow, HWND) { PressAccessKey(mainWindow, L'r'); }},
    };
    const HWND box = Handle(form->Box);
    for (const Way& way : ways) {
        form->clicks.clear();
        ASSERT_FALSE(form->Box->Checked);
        way.click(window, box);
        ASSERT_EQ(form->clicks.size(), 1u) << way.name;
        EXPECT_EQ(form->clicks[0].sender, form->Box) << way.name;
        EXPECT_TRUE(form->clicks[0].checked) << way.name;
        EXPECT_EQ(Shown(box), BST_CHECKED) << way.name;
        way.click(window, box);
        ASSERT_EQ(form->clicks.size(), 2u) << way.name;
        EXPECT_FALSE(form->clicks[1].checked) << way.name;
        EXPECT_FALSE(form->Box->Checked) << way.name;
        EXPECT_EQ(Shown(box), BST_UNCHECKED) << way.name;
    }
}

// What the program sets shows without a click.
TEST_F(ControlFeaturesTest, CheckBoxShowsCheckedSetByTheProgram) {
    const HWND box = Handle(form->Box);
    for (const bool checked : {true, false, true}) {
        form->Box->Checked = checked;
        form->Box->UpdateLook();
        HandleWaitingMessages(window);
        EXPECT_EQ(Shown(box), checked ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(form->Box->Checked, checked);
    }
    EXPECT_TRUE(form->clicks.empty());
    EXPECT_TRUE(form->Box->Text() == "&Re-check on save");
}

// A box with a tab order is a focus stop between the controls around it in that order; one
// without is passed over.
TEST_F(ControlFeaturesTest, CheckBoxTakesItsPlaceInTabOrder) {
    const HWND order[] = {Handle(form->Button), Handle(form->Box), Pane()};
    ::SetFocus(order[0]);
    for (const HWND next : {order[1], order[2], order[0]}) {
        PressKey(window, VK_TAB);
        EXPECT_EQ(::GetFocus(), next);
    }
    PressKey(window, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), order[2]) << "Shift+Tab from the first goes to the last";
    PressKey(window, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), order[1]) << "Shift+Tab from the pane goes back to the box";
    EXPECT_EQ(::GetWindowLongW(Handle(form->QuietBox), GWL_STYLE) & WS_TABSTOP, 0);
}

// --- the label's colour ------------------------------------------------------------------

struct LabelColours {
    COLORREF text;
    COLORREF background;
    LRESULT brush;
};

// What the label's parent prepares for drawing the label's text, as the label asks it.
LabelColours ColoursFor(HWND label) {
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const LRESULT brush =
        ::SendMessageW(::GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(label));
    const LabelColours colours{::GetTextColor(dc), ::GetBkColor(dc), brush};
    ::DeleteDC(dc);
    return colours;
}

// Each colour reaches the text of a label on a panel and of one on the form, as 0xRRGGBB says;
// the background stays the one a label of the system's colour gets.
TEST_F(ControlFeaturesTest, LabelTextTakesItsColourOnTheSameBackground) {
    struct Case {
        TTextColour colour;
        COLORREF text;
    };
    const Case cases[] = {
        {TTextColour::Green, RGB(0x1A, 0x7F, 0x37)},
        {TTextColour::Amber, RGB(0xA3, 0x52, 0x00)},
        {TTextColour::Red, RGB(0xCF, 0x22, 0x2E)},
        {TTextColour::Default, ::GetSysColor(COLOR_WINDOWTEXT)},
    };
    for (TLabel* label : {form->BandLabel, form->FormLabel}) {
        const LabelColours plain = ColoursFor(Handle(label));
        EXPECT_EQ(plain.text, ::GetSysColor(COLOR_WINDOWTEXT)) << label->Name();
        for (const Case& c : cases) {
            label->FontColour = c.colour;
            label->UpdateLook();
            const LabelColours shown = ColoursFor(Handle(label));
            EXPECT_EQ(shown.text, c.text) << label->Name() << " " << static_cast<int>(c.colour);
            EXPECT_EQ(shown.background, plain.background) << label->Name();
            EXPECT_EQ(shown.brush, plain.brush) << label->Name();
        }
    }
}

// --- the pane: text and line colours ------------------------------------------------------

COLORREF Coloured(TTextColour colour) {
    return platform::win32::ColourRefOf(colour);
}
const COLORREF kPlain = ::GetSysColor(COLOR_WINDOWTEXT);

// Each line on screen is drawn in its colour, the rest in the system's; the text, as the
// program and the window give it, and the selection are as before.
TEST_F(ControlFeaturesTest, PaneShowsLineColoursAndKeepsItsText) {
    const std::string text = "a.pl line 1 エラー\n\nwarning\nplain\nlast";
    form->Memo->SetText(text);
    const HWND pane = Pane();
    SelectInPane(pane, {0, 3}, {0, 5});
    form->Memo->SetLineColours(
        {TTextColour::Red, TTextColour::Red, TTextColour::Amber, TTextColour::Default});

    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{0, 3}, PanePlace{0, 5}));
    EXPECT_TRUE(form->Memo->Text() == text);
    EXPECT_EQ(RawText(pane), L"a.pl line 1 エラー\r\n\r\nwarning\r\nplain\r\nlast");
    const COLORREF expected[] = {Coloured(TTextColour::Red), Coloured(TTextColour::Red),
                                 Coloured(TTextColour::Amber), kPlain, kPlain};
    for (std::size_t line = 0; line < std::size(expected); ++line) {
        const auto row = RowOfLine(pane, line);
        ASSERT_TRUE(row) << "line " << line;
        EXPECT_EQ(row->colour, expected[line]) << "line " << line;
    }
    EXPECT_EQ(RowOfLine(pane, 0)->text, L"a.pl line 1 エラー");
    // The colour reaches the window's pixels, not only what it means to draw.
    EXPECT_TRUE(RowDrawnIn(pane, *RowOfLine(pane, 2), Coloured(TTextColour::Amber)));
    EXPECT_FALSE(RowDrawnIn(pane, *RowOfLine(pane, 3), Coloured(TTextColour::Amber)));
}

// Any text of the program's clears the colours: one put in place of the text, and one that
// adds a line to it.
TEST_F(ControlFeaturesTest, PaneTextOfTheProgramClearsTheColours) {
    struct Change {
        const char* name;
        void (*apply)(TMemo& memo);
    };
    const Change changes[] = {
        {"new text", [](TMemo& memo) { memo.SetText("first\nsecond\nthird"); }},
        {"added line", [](TMemo& memo) { memo.Lines.Add("notice"); }},
    };
    for (const Change& change : changes) {
        form->Memo->SetText("first\nsecond\n");
        form->Memo->SetLineColours({TTextColour::Red, TTextColour::Green, TTextColour::Red});
        ASSERT_EQ(RowOfLine(Pane(), 0)->colour, Coloured(TTextColour::Red));
        change.apply(*form->Memo);
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_EQ(RowOfLine(Pane(), line)->colour, kPlain) << change.name << ", line " << line;
    }
}

// The pane is read-only: typing, Enter and pasting change nothing, and the colours stay.
TEST_F(ControlFeaturesTest, PaneTakesNoEdits) {
    form->Memo->SetText("error\nok");
    form->Memo->SetLineColours({TTextColour::Red});
    const HWND pane = Pane();
    ::SetFocus(pane);
    SelectInPane(pane, {1, 2}, {1, 2});
    ::SendMessageW(pane, WM_CHAR, L'x', 1);
    PressKey(window, VK_RETURN);
    PressKey(window, VK_RETURN, {VK_SHIFT});
    PressKey(window, VK_BACK);
    PressKey(window, VK_DELETE);
    PressKey(window, 'V', {VK_CONTROL});
    ::SendMessageW(pane, WM_PASTE, 0, 0);
    HandleWaitingMessages(window);
    EXPECT_TRUE(form->Memo->Text() == "error\nok") << form->Memo->Text();
    EXPECT_EQ(RowOfLine(pane, 0)->colour, Coloured(TTextColour::Red));
}

// Every line is drawn in its colour wherever the keyboard scrolls to, however far down.
TEST_F(ControlFeaturesTest, PaneColoursReachTheLinesScrolledTo) {
    const std::size_t lines = 70000;
    std::string text;
    std::vector<TTextColour> colours;
    const TTextColour cycle[] = {TTextColour::Red, TTextColour::Default, TTextColour::Amber,
                                 TTextColour::Green, TTextColour::Amber};
    for (std::size_t line = 0; line < lines; ++line) {
        text += "line " + std::to_string(line) + "\n";
        colours.push_back(cycle[line % std::size(cycle)]);
    }
    form->Memo->SetText(text);
    form->Memo->SetLineColours(colours);
    const HWND pane = Pane();
    ::SetFocus(pane);
    const auto expectColoured = [&](const char* where) {
        const std::vector<platform::win32::PaneRow> rows = platform::win32::PaneRowsOnScreen(pane);
        ASSERT_FALSE(rows.empty()) << where;
        for (const platform::win32::PaneRow& row : rows) {
            const TTextColour colour = row.line < lines ? colours[row.line] : TTextColour::Default;
            EXPECT_EQ(row.colour, colour == TTextColour::Default ? kPlain : Coloured(colour))
                << where << ", line " << row.line;
            if (row.line < lines) {
                EXPECT_EQ(platform::win32::Utf8FromWide(row.text),
                          "line " + std::to_string(row.line))
                    << where;
            }
        }
    };
    PressKey(window, VK_END, {VK_CONTROL});
    EXPECT_GT(FirstLineShown(pane), lines - 100);
    EXPECT_EQ(PaneSelection(pane).second, (PanePlace{lines, 0}));
    expectColoured("Ctrl+End");
    for (int page = 0; page < 3; ++page)
        PressKey(window, VK_PRIOR);
    EXPECT_LT(FirstLineShown(pane), lines - 30);
    expectColoured("Page Up");
    // And the pixels of a green line on screen are green.
    const std::size_t green = FirstLineShown(pane) / 5 * 5 + 8;
    ASSERT_EQ(colours[green], TTextColour::Green);
    const auto row = RowOfLine(pane, green);
    ASSERT_TRUE(row);
    EXPECT_TRUE(RowDrawnIn(pane, *row, Coloured(TTextColour::Green)));
}

// A text is only ever text: one that begins as a rich text document shows as it stands, and
// an added line, too.
TEST_F(ControlFeaturesTest, PaneShowsRichTextMarkupAsText) {
    const std::string markup = "{\\rtf1\\ansi {\\b bold}}";
    form->Memo->SetText(markup + "\n");
    EXPECT_EQ(RawText(Pane()), platform::win32::WideFromUtf8(markup + "\r\n"));
    form->Memo->Lines.Add(markup);
    EXPECT_EQ(RawText(Pane()), platform::win32::WideFromUtf8(markup + "\r\n" + markup + "\r\n"));
    EXPECT_TRUE(form->Memo->Text() == markup + "\n" + markup + "\n");
    EXPECT_EQ(RowOfLine(Pane(), 1)->text, platform::win32::WideFromUtf8(markup));
}

// --- the pane: the chosen line ------------------------------------------------------------

// A first line far wider than the pane, then three short ones.
std::string WideText() {
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word" + std::to_string(i) + " ";
    return longLine + "\nsecond\nthird line\nfourth";
}

// A double-click on a line reports the line; taken care of, it selects nothing, otherwise it
// selects the word as always.
TEST_F(ControlFeaturesTest, PaneDoubleClickReportsTheLine) {
    const std::string text = WideText();
    form->Memo->SetText(text);
    const HWND pane = Pane();
    for (const bool handled : {true, false}) {
        form->handleChosenLine = handled;
        form->chosenLines.clear();
        SelectInPane(pane, {0, 0}, {0, 0});
        // As the system reports a double-click: down, up, the second press as a double-click,
        // up.
        const LPARAM point = PointInPane(pane, {2, 1});
        for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            ::PostMessageW(pane, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, point);
        HandleWaitingMessages(window);
        EXPECT_EQ(form->chosenLines, std::vector<int>{2}) << "handled " << handled;
        const auto [anchor, caret] = PaneSelection(pane);
        if (handled) {
            EXPECT_EQ(anchor, caret) << "nothing selected";
            EXPECT_EQ(caret.line, 2u) << "the click placed the caret";
        } else {
            EXPECT_EQ(anchor, (PanePlace{2, 0})) << "the word selected";
            EXPECT_EQ(caret, (PanePlace{2, 5}));
        }
    }
    EXPECT_TRUE(form->Memo->Text() == text);
}

// Ctrl+Enter reports the caret's line and adds no line, taken care of or not; Enter alone
// reports nothing and changes nothing.
TEST_F(ControlFeaturesTest, PaneCtrlEnterReportsTheCaretsLine) {
    const std::string text = WideText();
    form->Memo->SetText(text);
    const HWND pane = Pane();
    ::SetFocus(pane);
    const struct {
        std::size_t line;
        std::size_t column;
        bool handled;
    } cases[] = {{0, 250, true}, {1, 0, false}, {3, 6, true}};
    for (const auto& c : cases) {
        form->handleChosenLine = c.handled;
        form->chosenLines.clear();
        SelectInPane(pane, {c.line, c.column}, {c.line, c.column});
        PressKey(window, VK_RETURN, {VK_CONTROL});
        EXPECT_EQ(form->chosenLines, std::vector<int>{static_cast<int>(c.line)})
            << "line " << c.line;
        EXPECT_TRUE(form->Memo->Text() == text) << "line " << c.line;
    }
    form->chosenLines.clear();
    PressKey(window, VK_RETURN);
    EXPECT_TRUE(form->chosenLines.empty());
    EXPECT_TRUE(form->Memo->Text() == text);
}

// --- files dropped on the form ------------------------------------------------------------

// A drop as the shell makes it: a DROPFILES header, then the paths, each ended by a NUL, and
// a NUL after the last.
HGLOBAL MakeDrop(const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const std::wstring& path : paths)
        list += path + L'\0';
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES), list.data(),
                list.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return memory;
}

// The files reach the form's handler in the order given, as the program's texts.
TEST_F(ControlFeaturesTest, DroppedFilesReachTheFormInOrder) {
    const std::vector<std::wstring> paths = {L"C:\\scripts\\b 2.pl", L"C:\\作業\\a.pl"};
    ::PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    HandleWaitingMessages(window);
    ASSERT_EQ(form->drops.size(), 1u);
    EXPECT_EQ(form->drops[0], (std::vector<std::string>{"C:\\scripts\\b 2.pl", "C:\\作業\\a.pl"}));
}

// The window takes drops while the form has a handler; none of its controls takes them
// itself, so the system gives the window those dropped on the boxes and the pane too.
TEST_F(ControlFeaturesTest, OnlyTheWindowTakesDropsAndOnlyWithAHandler) {
    const auto takesDrops = [](HWND target) {
        return (::GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
    };
    EXPECT_TRUE(takesDrops(window));
    for (const TControl* control : std::vector<const TControl*>{
             form->Band, form->BandLabel, form->Button, form->Box, form->FormLabel, form->Memo})
        EXPECT_FALSE(takesDrops(Handle(control))) << control->Name();
    form->OnDropFiles = nullptr;
    form->UpdateLook();
    EXPECT_FALSE(takesDrops(window));
}

} // namespace
} // namespace vantrel::testing

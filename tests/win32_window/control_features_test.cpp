// The Win32 peers of a check box, a label's text colour, a pane's line colours and its chosen
// line, and files dropped on a form, on a small form of the test's own.
#include <gtest/gtest.h>

#include "platform/win32/toolkit_win32_system.hpp"

#include <richedit.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/pane_win32_lines.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::ColouredRun;
using platform::win32::ColouredRuns;
using platform::win32::LineAt;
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

struct ShownColour {
    bool automatic;
    COLORREF colour;
    bool operator==(const ShownColour&) const = default;
};

ShownColour ColourOfCharacter(HWND pane, LONG position) {
    CHARRANGE range{position, position + 1};
    ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    ::SendMessageW(pane, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    const bool automatic = (format.dwEffects & CFE_AUTOCOLOR) != 0;
    return {automatic, automatic ? 0 : format.crTextColor};
}

const ShownColour kAutomatic{true, 0};
ShownColour Coloured(TTextColour colour) {
    const unsigned rgb = TextColourRgb(colour);
    return {false, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)};
}

// The first character of line `line` in the pane (each line break counts one).
LONG StartOfLine(const std::string& text, int line) {
    const std::wstring wide = platform::win32::WideFromUtf8(text);
    LONG position = 0;
    for (int seen = 0; seen < line; ++position)
        if (wide.at(static_cast<std::size_t>(position)) == L'\n')
            ++seen;
    return position;
}

// Coloured lines read back in their colours, the rest in the system's; the text, as the
// program and the control give it, and the selection are as before.
TEST_F(ControlFeaturesTest, PaneShowsLineColoursAndKeepsItsText) {
    const std::string text = "a.pl line 1 エラー\n\nwarning\nplain\nlast";
    form->Memo->SetText(text);
    const HWND pane = Pane();
    CHARRANGE selection{3, 5};
    ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    form->Memo->SetLineColours(
        {TTextColour::Red, TTextColour::Red, TTextColour::Amber, TTextColour::Default});

    CHARRANGE kept{};
    ::SendMessageW(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    EXPECT_EQ(kept.cpMin, 3);
    EXPECT_EQ(kept.cpMax, 5);
    EXPECT_TRUE(form->Memo->Text() == text);
    EXPECT_EQ(RawText(pane), L"a.pl line 1 エラー\r\n\r\nwarning\r\nplain\r\nlast");
    const std::vector<ShownColour> expected = {Coloured(TTextColour::Red), kAutomatic,
                                               Coloured(TTextColour::Amber), kAutomatic,
                                               kAutomatic};
    for (int line : {0, 2, 3, 4})
        EXPECT_EQ(ColourOfCharacter(pane, StartOfLine(text, line)), expected[line])
            << "line " << line;
    EXPECT_EQ(ColourOfCharacter(pane, StartOfLine(text, 1) - 2), Coloured(TTextColour::Red))
        << "the first line's end";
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
        ASSERT_EQ(ColourOfCharacter(Pane(), 0), Coloured(TTextColour::Red));
        change.apply(*form->Memo);
        const std::string text = form->Memo->Text();
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(ColourOfCharacter(Pane(), StartOfLine(text, line)), kAutomatic)
                << change.name << ", line " << line;
    }
}

// The user's typing keeps the colours while the lines stay the lines they were given to; a
// new line clears them.
TEST_F(ControlFeaturesTest, PaneColoursGoWhenTheUserAddsALine) {
    form->Memo->SetText("error\nok");
    form->Memo->SetLineColours({TTextColour::Red});
    const HWND pane = Pane();
    ::SetFocus(pane);
    CHARRANGE end{8, 8};
    ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    ::SendMessageW(pane, WM_CHAR, L'x', 1);
    HandleWaitingMessages(window);
    ASSERT_TRUE(form->Memo->Text() == "error\nokx") << form->Memo->Text();
    EXPECT_EQ(ColourOfCharacter(pane, 0), Coloured(TTextColour::Red));
    ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
    PressKey(window, VK_RETURN);
    ASSERT_TRUE(form->Memo->Text() == "error\nok\nx") << form->Memo->Text();
    EXPECT_EQ(ColourOfCharacter(pane, 0), kAutomatic);
}

// Only the first lines are coloured, whatever the list's length.
TEST_F(ControlFeaturesTest, PaneColoursTheFirstFiveThousandLinesOnly) {
    std::string text;
    for (int line = 0; line < 6000; ++line)
        text += "line\n";
    form->Memo->SetText(text);
    form->Memo->SetLineColours(std::vector<TTextColour>(6000, TTextColour::Red));
    EXPECT_EQ(ColourOfCharacter(Pane(), StartOfLine(text, 4999)), Coloured(TTextColour::Red));
    EXPECT_EQ(ColourOfCharacter(Pane(), StartOfLine(text, 5000)), kAutomatic);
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
}

// --- the pane: the chosen line ------------------------------------------------------------

// A first line long enough to wrap several times in the pane, then three short ones.
std::string WrappingText() {
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word" + std::to_string(i) + " ";
    return longLine + "\nsecond\nthird line\nfourth";
}

// The point in the pane's client area over the middle of the character at `position`.
LPARAM PointOf(HWND pane, LONG position) {
    POINTL point{};
    ::SendMessageW(pane, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), position);
    return MAKELPARAM(point.x + 2, point.y + 4);
}

// A double-click on a line reports the program's line, however many lines the ones before it
// wrap into; taken care of, it selects nothing, otherwise it selects the word as always.
TEST_F(ControlFeaturesTest, PaneDoubleClickReportsTheLine) {
    const std::string text = WrappingText();
    form->Memo->SetText(text);
    const HWND pane = Pane();
    const LONG third = StartOfLine(text, 2);
    ASSERT_GT(::SendMessageW(pane, EM_EXLINEFROMCHAR, 0, third), 3) << "the first line wraps";
    for (const bool handled : {true, false}) {
        form->handleChosenLine = handled;
        form->chosenLines.clear();
        CHARRANGE caret{0, 0};
        ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        // As the system reports a double-click: down, up, the second press as a double-click,
        // up.
        const LPARAM point = PointOf(pane, third + 1);
        for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            ::PostMessageW(pane, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, point);
        HandleWaitingMessages(window);
        EXPECT_EQ(form->chosenLines, std::vector<int>{2}) << "handled " << handled;
        CHARRANGE selection{};
        ::SendMessageW(pane, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        if (handled) {
            EXPECT_EQ(selection.cpMin, selection.cpMax) << "nothing selected";
        } else {
            EXPECT_EQ(selection.cpMin, third) << "the word selected";
            EXPECT_GE(selection.cpMax, third + 5);
        }
    }
    EXPECT_TRUE(form->Memo->Text() == text);
}

// Ctrl+Enter reports the caret's line and adds no line, taken care of or not; Enter alone
// breaks the line and reports nothing.
TEST_F(ControlFeaturesTest, PaneCtrlEnterReportsTheCaretsLine) {
    const std::string text = WrappingText();
    form->Memo->SetText(text);
    const HWND pane = Pane();
    ::SetFocus(pane);
    const struct {
        int line;
        LONG offset; // from the line's start
        bool handled;
    } cases[] = {{0, 250, true}, {1, 0, false}, {3, 6, true}};
    for (const auto& c : cases) {
        form->handleChosenLine = c.handled;
        form->chosenLines.clear();
        const LONG at = StartOfLine(text, c.line) + c.offset;
        CHARRANGE caret{at, at};
        ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        PressKey(window, VK_RETURN, {VK_CONTROL});
        EXPECT_EQ(form->chosenLines, std::vector<int>{c.line}) << "line " << c.line;
        EXPECT_TRUE(form->Memo->Text() == text) << "line " << c.line;
    }
    form->chosenLines.clear();
    const LONG end = StartOfLine(text, 3) + 6;
    CHARRANGE caret{end, end};
    ::SendMessageW(pane, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    PressKey(window, VK_RETURN);
    EXPECT_TRUE(form->chosenLines.empty());
    EXPECT_TRUE(form->Memo->Text() == text + "\n");
    // Shift+Enter starts a new line as Enter does.
    PressKey(window, VK_RETURN, {VK_SHIFT});
    EXPECT_TRUE(form->Memo->Text() == text + "\n\n") << form->Memo->Text();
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

// --- where the pane's lines lie -----------------------------------------------------------

TEST(PaneLines, ColouredRunsJoinNeighboursOfOneColour) {
    using enum TTextColour;
    const std::wstring text = L"ab\rcd\r\refg\rh";
    struct Case {
        std::vector<TTextColour> colours;
        std::size_t limit;
        std::vector<ColouredRun> runs;
    };
    const Case cases[] = {
        {{}, 10, {}},
        {{Red, Red, Default, Green, Green}, 10, {{0, 5, Red}, {7, 12, Green}}},
        {{Red, Green, Red}, 10, {{0, 2, Red}, {3, 5, Green}, {6, 6, Red}}},
        {{Default, Amber}, 10, {{3, 5, Amber}}},
        // Lines beyond the text, and beyond the limit, are not there.
        {{Red, Red, Red, Red, Red, Red, Red}, 10, {{0, 12, Red}}},
        {{Red, Red, Red, Red, Red}, 2, {{0, 5, Red}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColouredRuns(text, c.colours, c.limit), c.runs) << c.colours.size();
    EXPECT_EQ(ColouredRuns(L"", {Red}, 10), (std::vector<ColouredRun>{{0, 0, Red}}));
}

TEST(PaneLines, LineAtCountsTheBreaksBefore) {
    const std::wstring text = L"ab\r\rc";
    const int lines[] = {0, 0, 0, 1, 2, 2, 2};
    for (std::size_t position = 0; position < std::size(lines); ++position)
        EXPECT_EQ(LineAt(text, position), lines[position]) << position;
}

} // namespace
} // namespace vantrel::testing

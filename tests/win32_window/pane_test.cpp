// The result pane on the Win32 toolkit as a user meets it: what it shows of long lines, huge
// outputs and unusual characters, the keyboard's moves, the mouse's selection and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/byte_stream.hpp"
#include "pane_probe.hpp"
#include "platform/win32/wide_text.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::PaneRow;
using platform::win32::PaneRowsOnScreen;
using platform::win32::Utf8FromWide;

class PaneTest : public Win32WindowTest {
protected:
    void SetUp() override {
        Win32WindowTest::SetUp();
        ShowWindow();
        pane = Handle(form->Memo3);
        form->Memo3->SetFocus();
    }
    // The child's output as the check loads it.
    void Load(const std::string& bytes) {
        core::ByteStream stream;
        stream.WriteBuffer(bytes.data(), bytes.size());
        stream.SetPosition(0);
        form->Memo3->Lines.LoadFromStream(stream);
    }
    int CellWidth() const {
        const std::vector<PaneRow> rows = PaneRowsOnScreen(pane);
        return rows.empty() || rows[0].advances.empty() ? 0 : rows[0].advances[0];
    }

    HWND pane = nullptr;
};

std::string Repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}

// Whatever the size of the output, the pane keeps all of it and shows the part scrolled to.
TEST_F(PaneTest, ShowsWhatIsScrolledToOfLongLinesAndHugeOutputs) {
    const std::string warning =
        "Useless use of a constant (\"x\") in void context at a.pl line 7.\n";
    struct Case {
        const char* name;
        std::string output;
        std::string kept; // the pane's text of it
        UINT key;         // pressed, with Ctrl or not, once the output is in
        bool control;
        std::size_t line; // the line whose row is read, and what its row begins and ends with
        std::wstring shownStart;
        std::wstring shownEnd;
    };
    const std::string hugeLine = Repeated("0123456789abcdef", 5 << 20) + "LAST\nnext\n";
    const std::string warnings = Repeated(warning, 16 << 20) + "done\n";
    const std::size_t warningLines = warnings.size() / warning.size();
    const Case cases[] = {
        {"5 MiB line, its start", hugeLine, hugeLine, 0, false, 0, L"0123456789abcdef", L""},
        {"5 MiB line after End", hugeLine, hugeLine, VK_END, false, 0, L"",
         L"cdef0123456789abcdefLAST"},
        {"16 MiB of warnings after Ctrl+End", warnings, warnings, VK_END, true, warningLines,
         L"done", L"done"},
        {"a NUL byte and a lone CR", std::string("a\0b\rc\n", 6),
         "a\xE2\x90\x80"
         "b\nc\n",
         0, false, 0, L"a\u2400b", L"a\u2400b"},
        {"an escape and a delete", "\x1b[1m\x7f\n", "\x1b[1m\x7f\n", 0, false, 0, L"\u241B[1m",
         L"\u2421"},
    };
    for (const Case& c : cases) {
        Load(c.output);
        if (c.key != 0)
            PressKey(window, c.key,
                     c.control ? std::initializer_list<BYTE>{VK_CONTROL}
                               : std::initializer_list<BYTE>{});
        std::string scratch;
        EXPECT_TRUE(form->Memo3->TextView(scratch) == c.kept) << c.name << ": the text whole";
        const auto row = RowOfLine(pane, c.line);
        ASSERT_TRUE(row) << c.name;
        EXPECT_TRUE(row->text.starts_with(c.shownStart))
            << c.name << ": " << Utf8FromWide(row->text);
        EXPECT_TRUE(row->text.ends_with(c.shownEnd)) << c.name << ": " << Utf8FromWide(row->text);
        EXPECT_LE(row->text.size(), 200u) << c.name << ": only what is on screen is drawn";
    }
}

// Each character sits at its cell: wide ones take two, a tab reaches the next stop, and a
// character outside the BMP is a pair whose second half advances nothing.
TEST_F(PaneTest, DrawsEachCharacterAtItsCell) {
    form->Memo3->SetText("a\tb\n日本\n😀x\n");
    const int w = CellWidth();
    ASSERT_GT(w, 0);
    struct Case {
        std::size_t line;
        std::wstring text;
        std::vector<INT> advances;
    };
    const Case cases[] = {
        {0, L"a b", {w, 7 * w, w}},
        {1, L"日本", {2 * w, 2 * w}},
        {2, L"\U0001F600x", {2 * w, 0, w}},
    };
    for (const Case& c : cases) {
        const auto row = RowOfLine(pane, c.line);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text, c.text) << c.line;
        EXPECT_EQ(row->advances, c.advances) << c.line;
        EXPECT_EQ(row->left, 0) << c.line;
    }
}

// The keyboard's moves, from a caret at `from`: the caret and the anchor where they end.
TEST_F(PaneTest, KeyboardMovesTheCaretAndExtendsTheSelection) {
    form->Memo3->SetText("alpha beta_1  gamma\n\n日本語 text\nlast");
    using Keys = std::initializer_list<BYTE>;
    struct Case {
        const char* name;
        PanePlace from;
        UINT key;
        Keys held;
        PanePlace anchor, caret;
    };
    const Case cases[] = {
        {"Right", {0, 0}, VK_RIGHT, {}, {0, 1}, {0, 1}},
        {"Right over a wide character", {2, 0}, VK_RIGHT, {}, {2, 3}, {2, 3}},
        {"Right at a line's end", {0, 19}, VK_RIGHT, {}, {1, 0}, {1, 0}},
        {"Left at a line's start", {2, 0}, VK_LEFT, {}, {1, 0}, {1, 0}},
        {"Shift+Right", {0, 2}, VK_RIGHT, {VK_SHIFT}, {0, 2}, {0, 3}},
        {"Ctrl+Right", {0, 0}, VK_RIGHT, {VK_CONTROL}, {0, 6}, {0, 6}},
        {"Ctrl+Right over blanks", {0, 6}, VK_RIGHT, {VK_CONTROL}, {0, 14}, {0, 14}},
        {"Ctrl+Shift+Left", {0, 12}, VK_LEFT, {VK_CONTROL, VK_SHIFT}, {0, 12}, {0, 6}},
        {"Ctrl+Left over Japanese", {2, 9}, VK_LEFT, {VK_CONTROL}, {2, 0}, {2, 0}},
        {"Down keeps the cell", {0, 4}, VK_DOWN, {}, {1, 0}, {1, 0}},
        {"Up from a wide character's line", {2, 6}, VK_UP, {}, {1, 0}, {1, 0}},
        {"Down to a shorter line", {2, 13}, VK_DOWN, {}, {3, 4}, {3, 4}},
        {"Up on the first line", {0, 3}, VK_UP, {}, {0, 3}, {0, 3}},
        {"Home", {0, 8}, VK_HOME, {}, {0, 0}, {0, 0}},
        {"Shift+End", {2, 3}, VK_END, {VK_SHIFT}, {2, 3}, {2, 14}},
        {"Ctrl+Home", {3, 2}, VK_HOME, {VK_CONTROL}, {0, 0}, {0, 0}},
        {"Ctrl+Shift+End", {0, 1}, VK_END, {VK_CONTROL, VK_SHIFT}, {0, 1}, {3, 4}},
        {"Page Down", {0, 1}, VK_NEXT, {}, {3, 1}, {3, 1}},
        {"Ctrl+A", {1, 0}, 'A', {VK_CONTROL}, {0, 0}, {3, 4}},
    };
    for (const Case& c : cases) {
        SelectInPane(pane, c.from, c.from);
        PressKey(window, c.key, c.held);
        EXPECT_EQ(PaneSelection(pane), std::make_pair(c.anchor, c.caret)) << c.name;
    }
    // Up and down keep the caret in the cell it began in, over a shorter line between.
    SelectInPane(pane, {0, 8}, {0, 8});
    PressKey(window, VK_DOWN);
    PressKey(window, VK_DOWN);
    EXPECT_EQ(PaneSelection(pane).second, (PanePlace{2, 11})) << "cell 8 of the third line";
    EXPECT_EQ(form->Memo3->Text(), "alpha beta_1  gamma\n\n日本語 text\nlast");
}

// The caret stays in view as it moves, across and down.
TEST_F(PaneTest, KeepsTheCaretInView) {
    std::string text = std::string(3000, 'w') + "\n";
    for (int line = 1; line < 500; ++line)
        text += "line " + std::to_string(line) + "\n";
    form->Memo3->SetText(text);
    PressKey(window, VK_END);
    EXPECT_NE(::SendMessageW(pane, platform::win32::kPanePointOf, 0, 3000), -1);
    EXPECT_EQ(::SendMessageW(pane, platform::win32::kPanePointOf, 0, 0), -1);
    PressKey(window, VK_HOME);
    EXPECT_NE(::SendMessageW(pane, platform::win32::kPanePointOf, 0, 0), -1);
    for (int i = 0; i < 300; ++i)
        PressKey(window, VK_DOWN);
    EXPECT_NE(::SendMessageW(pane, platform::win32::kPanePointOf, 300, 0), -1);
    EXPECT_GT(FirstLineShown(pane), 200u);
}

// A press places the caret, Shift+click extends to the click, and a drag selects; dragged
// below the pane, the view scrolls on at each tick of the drag's timer while the anchor stays.
TEST_F(PaneTest, MouseSelectsAndScrollsWhileDraggedOutside) {
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += "line " + std::to_string(line) + "\n";
    form->Memo3->SetText(text);
    ::SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, PointInPane(pane, {2, 1}));
    ::SendMessageW(pane, WM_LBUTTONUP, 0, PointInPane(pane, {2, 1}));
    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{2, 1}, PanePlace{2, 1}));
    ::SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, PointInPane(pane, {4, 3}));
    ::SendMessageW(pane, WM_LBUTTONUP, 0, PointInPane(pane, {4, 3}));
    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{2, 1}, PanePlace{4, 3}));

    ::SendMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, PointInPane(pane, {1, 0}));
    EXPECT_EQ(::GetCapture(), pane);
    ::SendMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, PointInPane(pane, {3, 2}));
    EXPECT_EQ(PaneSelection(pane), std::make_pair(PanePlace{1, 0}, PanePlace{3, 2}));
    RECT onScreen{};
    ::GetWindowRect(pane, &onScreen);
    MoveMouseTo(window, {onScreen.left + 20, onScreen.bottom + 40});
    std::size_t before = FirstLineShown(pane);
    for (int tick = 0; tick < 5; ++tick) {
        ::SendMessageW(pane, WM_TIMER, 1, 0);
        const std::size_t now = FirstLineShown(pane);
        EXPECT_GT(now, before) << "tick " << tick;
        before = now;
    }
    const auto [anchor, caret] = PaneSelection(pane);
    EXPECT_EQ(anchor, (PanePlace{1, 0}));
    EXPECT_GT(caret.line, before);
    ::SendMessageW(pane, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    const std::size_t after = FirstLineShown(pane);
    ::SendMessageW(pane, WM_TIMER, 1, 0);
    EXPECT_EQ(FirstLineShown(pane), after) << "the drag is over";
}

// The wheel scrolls by the system's lines a notch, with Shift or the tilt wheel across; the
// scroll bars reach past the 16 bits of their messages.
TEST_F(PaneTest, WheelAndScrollBarsScrollTheView) {
    const std::size_t lines = 100000;
    std::string text = std::string(2000, 'x') + "\n";
    for (std::size_t line = 1; line < lines; ++line)
        text += "line\n";
    form->Memo3->SetText(text);
    UINT wheelLines = 3, wheelCells = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &wheelCells, 0);
    // A wheel's turn as the system reports it: the keys held, and the turn in the high word.
    const auto turn = [](WORD keys, int delta) {
        return static_cast<WPARAM>(MAKELONG(keys, static_cast<WORD>(static_cast<short>(delta))));
    };
    const auto firstCell = [this] {
        return static_cast<std::size_t>(
            ::SendMessageW(pane, platform::win32::kPaneGetFirstShown, 1, 0));
    };
    ::SendMessageW(pane, WM_MOUSEWHEEL, turn(0, -2 * WHEEL_DELTA), 0);
    EXPECT_EQ(FirstLineShown(pane), 2 * wheelLines);
    ::SendMessageW(pane, WM_MOUSEWHEEL, turn(0, WHEEL_DELTA / 2), 0);
    ::SendMessageW(pane, WM_MOUSEWHEEL, turn(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(FirstLineShown(pane), wheelLines) << "two half notches make one";
    ::SendMessageW(pane, WM_MOUSEWHEEL, turn(MK_SHIFT, -WHEEL_DELTA), 0);
    EXPECT_EQ(firstCell(), wheelCells);
    ::SendMessageW(pane, WM_MOUSEHWHEEL, turn(0, WHEEL_DELTA), 0);
    EXPECT_EQ(firstCell(), 2 * wheelCells);

    ::SendMessageW(pane, WM_VSCROLL, SB_BOTTOM, 0);
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_ALL;
    ::GetScrollInfo(pane, SB_VERT, &vertical);
    // The lines, and the empty one after the last line break.
    EXPECT_EQ(vertical.nMax, static_cast<int>(lines));
    EXPECT_EQ(static_cast<std::size_t>(vertical.nPos), FirstLineShown(pane));
    EXPECT_EQ(FirstLineShown(pane) + vertical.nPage, lines + 1);
    ::SendMessageW(pane, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(FirstLineShown(pane) + 2 * vertical.nPage, lines + 1);
    EXPECT_EQ(RowOfLine(pane, lines - 1), std::nullopt);
}

} // namespace
} // namespace vantrel::testing

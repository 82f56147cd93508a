// Texts between the program (UTF-8, "\n") and the controls (UTF-16, a pane's "\r\n").
#include <gtest/gtest.h>

#include <vector>

#include "core/texts.hpp"
#include "pane_probe.hpp"
#include "platform/win32/controls_win32_line_breaks.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using WindowTextTest = Win32WindowTest;

TEST_F(WindowTextTest, TextsGoThroughAsTheControlsShowThem) {
    struct Case {
        TControl* control;
        std::string text;
        std::wstring shown;
    };
    const std::vector<Case> cases = {
        {form, "Vantrel ‐ 構文", L"Vantrel ‐ 構文"},
        {form->Edit2, "C:\\作業 フォルダ\\スクリプト.pl", L"C:\\作業 フォルダ\\スクリプト.pl"},
        {form->Edit2, "", L""},
        {form->ComboBox1, "-wc ＋", L"-wc ＋"},
        {form->Label17, "作者→", L"作者→"},
        {form->Button1, "&Check", L"&Check"},
        {form->Memo3, "syntax OK\n警告: 1行目\n\n最後", L"syntax OK\r\n警告: 1行目\r\n\r\n最後"},
        {form->Memo3, "行末で終わる\n", L"行末で終わる\r\n"},
        // A hidden pane keeps its text to itself.
        {form->Memo2, "出力\n", L""},
        {form->Memo3, "😀 outside the BMP", L"\U0001F600 outside the BMP"},
    };
    for (const Case& c : cases) {
        c.control->SetText(c.text);
        EXPECT_EQ(RawText(Handle(c.control)), c.shown) << c.control->Name() << ": " << c.text;
        EXPECT_EQ(c.control->Text(), c.text) << c.control->Name();
    }
}

TEST_F(WindowTextTest, DesignedTextsAndTheOptionList) {
    EXPECT_EQ(form->Text(), "Vantrel");
    EXPECT_EQ(form->Label3->Text(), texts::kPerlScriptLabel);
    EXPECT_EQ(form->Button3->Text(), texts::kCloseCaption);
    EXPECT_EQ(form->Memo3->Text(), "");

    const HWND options = Handle(form->ComboBox1);
    EXPECT_EQ(form->ComboBox1->Text(), "-wc");
    ASSERT_EQ(::SendMessageW(options, CB_GETCOUNT, 0, 0), 2);
    for (int i = 0; i < 2; ++i) {
        wchar_t item[16] = {};
        ::SendMessageW(options, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_EQ(std::wstring(item), i == 0 ? L"-wc" : L"-c");
    }
    // A typed option stays out of the list.
    form->ComboBox1->SetText("-cw");
    EXPECT_EQ(::SendMessageW(options, CB_GETCOUNT, 0, 0), 2);
}

// A long line stays one line in the pane, which scrolls across to its end.
TEST_F(WindowTextTest, LongLinesStayWholeInThePane) {
    ShowWindow();
    const std::string longLine(400, 'x');
    form->Memo3->SetText(longLine + " " + longLine + "\nnext");
    const HWND pane = Handle(form->Memo3);
    const auto first = RowOfLine(pane, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text.find(L' '), std::wstring::npos) << "the line's start, not its middle";
    EXPECT_EQ(RowOfLine(pane, 1)->text, L"next");
    EXPECT_TRUE(::GetWindowLongW(pane, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(form->Memo3->Text(), longLine + " " + longLine + "\nnext");
}

// Every kind of line break goes to the system as CR LF.
TEST(LineBreaks, PaneTextsGoToTheSystemWithCrLf) {
    using platform::win32::ControlTextOfPane;
    struct Case {
        std::string text;
        std::wstring control;
    };
    const Case cases[] = {
        {"", L""},
        {"a\nb", L"a\r\nb"},
        {"a\r\nb\r\n", L"a\r\nb\r\n"},
        {"a\rb", L"a\r\nb"},
        {"\n\r\n\r\r", L"\r\n\r\n\r\n\r\n"},
        {"\n\r", L"\r\n\r\n"},
        {"行\n", L"行\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlTextOfPane(c.text), c.control) << c.text;
}

} // namespace
} // namespace vantrel::testing

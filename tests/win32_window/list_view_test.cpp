// The Win32 peer of a list of rows, on a small form of the test's own: rows asked of the
// program only as they show, the header's sort arrow and clicks, the user's selection and the
// program's, activation, colours, the scroll position across new rows, the focus; and the
// form's function-key shortcuts from each of its controls.
#include <gtest/gtest.h>

#include "platform/win32/toolkit_win32_system.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/controls_win32_peer.hpp"
#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/toolkit_win32_handles.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"
#include "window_fixture.hpp"

namespace vantrel::testing {
namespace {

using platform::win32::WindowHandleOf;

// Rows "<prefix> N" with the summary "ok N" (red on every third row from the second on); it
// notes each row it is asked for.
class CountingSource : public TListSource {
public:
    std::size_t RowCount() const override { return rows; }
    std::string CellText(std::size_t row, std::size_t column) const override {
        asked.push_back(row);
        return (column == 0 ? prefix : std::string("ok")) + " " + std::to_string(row);
    }
    TTextColour CellColour(std::size_t row, std::size_t column) const override {
        return column == 1 && row % 3 == 1 ? TTextColour::Red : TTextColour::Default;
    }

    std::size_t rows = 20000;
    std::string prefix = "スクリプト";
    mutable std::vector<std::size_t> asked;
};

// An edit box above the list, a pane below it.
class ListForm : public TForm {
public:
    ListForm() : TForm("ListForm") {
        Width = 480;
        Height = 400;
        Edit = Add<TEdit>("Edit");
        Edit->SetBounds(8, 8, 200, 21);
        Edit->TabOrder = 0;
        List = Add<TListView>("List");
        List->SetBounds(8, 36, 440, 220);
        List->TabOrder = 1;
        List->Columns = {{"File", 200}, {"Summary", 100}};
        List->Source = &source;
        List->OnSelect = [this](TObject* sender) {
            EXPECT_EQ(sender, List);
            selections.push_back(List->Selected());
        };
        List->OnColumnClick = [this](TObject*, int column) { columnClicks.push_back(column); };
        List->OnRowActivate = [this](TObject*, int row) { activated.push_back(row); };
        Memo = Add<TMemo>("Memo");
        Memo->SetBounds(8, 264, 440, 80);
        Memo->TabOrder = 2;
    }

    CountingSource source;
    TEdit* Edit;
    TListView* List;
    TMemo* Memo;
    std::vector<int> selections; // Selected() at each OnSelect
    std::vector<int> columnClicks;
    std::vector<int> activated;
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->DestroyForms();
        Application->Initialize();
        Application->CreateForm(form);
        window = WindowHandleOf(form);
        ASSERT_NE(window, nullptr);
        list = WindowHandleOf(form->List);
        ::ShowWindow(window, SW_SHOWNORMAL);
        ::SetForegroundWindow(window);
        HandleWaitingMessages(window);
        ::UpdateWindow(window);
    }
    void TearDown() override {
        Application->DestroyForms();
        HandleWaitingMessages(nullptr);
    }

    int TopRow() const { return static_cast<int>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
    int RowsOnScreen() const {
        return static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    }
    // Whole, or (the row below those) in part.
    bool OnScreen(int row, bool whole = false) const {
        return row >= TopRow() && row < TopRow() + RowsOnScreen() + (whole ? 0 : 1);
    }
    int ShownSelection() const {
        return static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    std::wstring CellShown(int row, int column) const {
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 256;
        ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The rows the list asked for since the last call, each row once.
    std::vector<std::size_t> TakeAsked() const {
        std::vector<std::size_t> rows = std::exchange(form->source.asked, {});
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }
    // The rows are drawn now.
    void Paint() const {
        ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HandleWaitingMessages(window);
    }
    // A point on the screen inside a cell of `row`, in `column`.
    POINT PointInRow(int row, int column) const {
        RECT cell{};
        cell.top = column;
        cell.left = LVIR_LABEL;
        ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        POINT point{cell.left + 20, (cell.top + cell.bottom) / 2};
        ::ClientToScreen(list, &point);
        return point;
    }
    void ClickAt(POINT point, int clicks = 1) const {
        MoveMouseTo(window, point);
        for (int i = 0; i < clicks; ++i) {
            PressMouseButton(window, MOUSEEVENTF_LEFTDOWN);
            PressMouseButton(window, MOUSEEVENTF_LEFTUP);
        }
        HandleWaitingMessages(window);
    }

    ListForm* form = nullptr;
    HWND window = nullptr;
    HWND list = nullptr;
};

// 20,000 rows, and only those on screen are asked for, wherever the list is scrolled to; the
// program's UTF-8 shows as the system's text.
TEST_F(ListViewTest, AsksOnlyForTheRowsOnScreen) {
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 20000);
    for (const int row : {0, 12345, 19999}) {
        form->List->SelectRow(row);
        TakeAsked();
        Paint();
        const std::vector<std::size_t> asked = TakeAsked();
        ASSERT_FALSE(asked.empty()) << "scrolled to " << row;
        for (const std::size_t shown : asked)
            EXPECT_TRUE(OnScreen(static_cast<int>(shown))) << shown << " scrolled to " << row;
    }
    EXPECT_EQ(CellShown(19999, 0), L"スクリプト 19999");
    EXPECT_EQ(CellShown(19999, 1), L"ok 19999");
}

// The first column as designed, the last one to the list's right edge, also after the list
// is made wider.
TEST_F(ListViewTest, TheLastColumnTakesTheRest) {
    for (const int width : {440, 300, 460}) {
        form->List->SetBounds(8, 36, width, 220);
        HandleWaitingMessages(window);
        RECT client{};
        ::GetClientRect(list, &client);
        EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 200) << width;
        EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), client.right - 200) << width;
    }
}

TEST_F(ListViewTest, TheHeaderShowsTheSortAndReportsClicks) {
    const auto header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto arrow = [header](int column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        ::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    EXPECT_EQ(arrow(0), HDF_SORTUP);
    EXPECT_EQ(arrow(1), 0);
    form->List->SortColumn = 1;
    form->List->SortDescending = true;
    form->List->UpdateLook();
    EXPECT_EQ(arrow(0), 0);
    EXPECT_EQ(arrow(1), HDF_SORTDOWN);

    for (const int column : {1, 0}) {
        RECT place{};
        ::SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&place));
        POINT point{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        ::ClientToScreen(header, &point);
        ClickAt(point);
    }
    EXPECT_EQ(form->columnClicks, (std::vector<int>{1, 0}));
    EXPECT_TRUE(form->selections.empty());
}

// A click anywhere in a row selects it, as the keyboard's arrows do: each is reported once.
TEST_F(ListViewTest, TheUsersSelectionIsReportedOnce) {
    ClickAt(PointInRow(3, 1));
    EXPECT_EQ(form->List->Selected(), 3);
    EXPECT_EQ(form->selections, (std::vector<int>{3}));
    EXPECT_EQ(::GetFocus(), list);
    PressKey(window, VK_DOWN);
    EXPECT_EQ(form->List->Selected(), 4);
    ClickAt(PointInRow(1, 0));
    EXPECT_EQ(form->selections, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(ShownSelection(), 1);
    EXPECT_TRUE(form->activated.empty());
}

// The program's selection is shown and scrolled into view, and comes back as no choice of the
// user's; none takes the selection off.
TEST_F(ListViewTest, SelectRowShowsTheRowWithoutEchoingIt) {
    for (const int row : {15000, 2, 19999}) {
        form->selections.clear();
        form->List->SelectRow(row);
        HandleWaitingMessages(window);
        EXPECT_EQ(form->selections, std::vector<int>{row});
        EXPECT_EQ(ShownSelection(), row);
        EXPECT_TRUE(OnScreen(row, true)) << row << " with " << TopRow() << " on top";
    }
    // The same row again after the user scrolled away from it brings it back into view.
    ::SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    HandleWaitingMessages(window);
    form->List->SelectRow(19999);
    EXPECT_TRUE(OnScreen(19999, true));
    form->selections.clear();
    form->List->SelectRow(-1);
    HandleWaitingMessages(window);
    EXPECT_EQ(ShownSelection(), -1);
    EXPECT_EQ(form->selections, std::vector<int>{-1});
}

// A double-click on a row, and Ctrl+Enter on the selected row, choose it; Enter alone, or a
// double-click where no row is, do not.
TEST_F(ListViewTest, ADoubleClickOrCtrlEnterActivatesTheRow) {
    form->source.rows = 3;
    form->List->RowsChanged();
    HandleWaitingMessages(window);
    ClickAt(PointInRow(2, 1), 2);
    EXPECT_EQ(form->activated, std::vector<int>{2});
    POINT below = PointInRow(2, 0);
    below.y += 60;
    ClickAt(below, 2);
    EXPECT_EQ(form->activated, std::vector<int>{2}) << "a double-click below the rows";

    form->List->SelectRow(1);
    ::SetFocus(list);
    PressKey(window, VK_RETURN);
    EXPECT_EQ(form->activated, std::vector<int>{2}) << "Enter alone";
    PressKey(window, VK_RETURN, {VK_CONTROL});
    EXPECT_EQ(form->activated, (std::vector<int>{2, 1}));
    EXPECT_EQ(::GetFocus(), list);
}

// New rows, or the rows in another order, show where the user scrolled the list to, away from
// the selected row; a selection beyond the rows that are left goes.
TEST_F(ListViewTest, RowsChangedKeepsTheScrollPosition) {
    form->List->SelectRow(5000);
    for (int page = 0; page < 10; ++page)
        ::SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    HandleWaitingMessages(window);
    const int top = TopRow();
    ASSERT_GT(top, 5000 + RowsOnScreen());
    form->source.rows = 20001;
    form->source.prefix = "並べ替え";
    form->List->RowsChanged();
    HandleWaitingMessages(window);
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 20001);
    EXPECT_EQ(TopRow(), top);
    EXPECT_EQ(ShownSelection(), 5000);
    TakeAsked();
    Paint();
    const std::vector<std::size_t> asked = TakeAsked();
    ASSERT_FALSE(asked.empty()) << "the rows on screen are drawn again";
    EXPECT_EQ(asked.front(), static_cast<std::size_t>(top));
    EXPECT_EQ(CellShown(top, 0), L"並べ替え " + std::to_wstring(top));

    form->selections.clear();
    form->source.rows = 100;
    form->List->RowsChanged();
    HandleWaitingMessages(window);
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 100);
    EXPECT_EQ(form->List->Selected(), -1);
    EXPECT_EQ(ShownSelection(), -1);
    EXPECT_TRUE(form->selections.empty()) << "the program's change is no choice of the user's";
}

// A cell is drawn in the colour the source gives it.
TEST_F(ListViewTest, CellsAreDrawnInTheirColours) {
    using namespace platform::win32;
    RECT client{};
    ::GetClientRect(list, &client);
    const WindowDc screen(list);
    const UniqueObject<HDC, &::DeleteDC> dc(::CreateCompatibleDC(screen.Get()));
    const UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const SelectedObject selected(dc.Get(), bitmap.Get());
    ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    const auto drawnIn = [&](int row, int column, COLORREF colour) {
        RECT cell{};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        ::SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        if (column == 0)
            cell.right = cell.left + 200;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (::GetPixel(dc.Get(), x, y) == colour)
                    return true;
        return false;
    };
    const COLORREF red = ColourRefOf(TTextColour::Red);
    const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_TRUE(drawnIn(1, 1, red));
    EXPECT_TRUE(drawnIn(4, 1, red));
    EXPECT_FALSE(drawnIn(1, 1, text));
    EXPECT_FALSE(drawnIn(1, 0, red));
    EXPECT_TRUE(drawnIn(1, 0, text));
    EXPECT_FALSE(drawnIn(2, 1, red));
}

TEST_F(ListViewTest, TakesItsPlaceInTabOrder) {
    const HWND order[] = {WindowHandleOf(form->Edit), list, WindowHandleOf(form->Memo)};
    ::SetFocus(order[0]);
    for (const HWND next : {order[1], order[2], order[0]}) {
        PressKey(window, VK_TAB);
        EXPECT_EQ(::GetFocus(), next);
    }
    PressKey(window, VK_TAB, {VK_SHIFT});
    PressKey(window, VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), list) << "Shift+Tab from the pane";
}

// F8 and Shift+F8 reach their handlers whichever control has the focus; F10, which the system
// sends as a system key, too; a chord the form has none for goes on to the control.
TEST_F(ListViewTest, FunctionKeysReachTheFormsHandlersFromAnyControl) {
    std::vector<std::string> pressed;
    form->AddShortCut(FunctionKey(8), [&](TObject* sender) {
        EXPECT_EQ(sender, form);
        pressed.push_back("F8");
    });
    form->AddShortCut(FunctionKey(8, true), [&](TObject*) { pressed.push_back("Shift+F8"); });
    form->AddShortCut(FunctionKey(10), [&](TObject*) { pressed.push_back("F10"); });
    form->AddShortCut({0, true, false, 12}, [&](TObject*) { pressed.push_back("Ctrl+F12"); });
    for (TControl* control : std::vector<TControl*>{form->Edit, form->List, form->Memo}) {
        const HWND focus = WindowHandleOf(control);
        ::SetFocus(focus);
        pressed.clear();
        PressKey(window, VK_F8);
        PressKey(window, VK_F8, {VK_SHIFT});
        PressKey(window, VK_F8, {VK_CONTROL});
        PressKey(window, VK_F12, {VK_CONTROL});
        PressKey(window, VK_F12);
        PressKey(window, VK_F8, {VK_MENU});
        MSG systemKey{};
        systemKey.hwnd = focus;
        systemKey.message = WM_SYSKEYDOWN;
        systemKey.wParam = VK_F10;
        systemKey.lParam = 1;
        platform::win32::HandleLoopMessage(window, systemKey);
        HandleWaitingMessages(window);
        EXPECT_EQ(pressed, (std::vector<std::string>{"F8", "Shift+F8", "Ctrl+F12", "F10"}))
            << control->Name();
        EXPECT_EQ(::GetFocus(), focus) << control->Name();
    }
    EXPECT_TRUE(form->activated.empty());
}

} // namespace
} // namespace vantrel::testing

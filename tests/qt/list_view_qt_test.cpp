// The list control on the Qt toolkit, run on Qt's offscreen platform on a small form of the
// test's own: rows come from the program's source as they are drawn, the header and the
// selection talk to the program, and the program's changes keep the user's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "offscreen_environment.hpp"
#include "platform/forms.hpp"
#include "platform/qt/text_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::testing {
namespace {

using platform::qt::WidgetOf;

// Rows made up from their number, with a count of what the list asked for.
class CountingSource : public TListSource {
public:
    std::size_t RowCount() const override { return rows; }
    std::string CellText(std::size_t row, std::size_t column) const override {
        askedRows.insert(row);
        ++cellTexts;
        if (row == 2 && column == 0)
            return "caf\xff.pl"; // a name that is not UTF-8
        return prefix + std::to_string(row) + "/" + std::to_string(column);
    }
    TTextColour CellColour(std::size_t row, std::size_t column) const override {
        if (column != 1)
            return TTextColour::Default;
        static constexpr TTextColour kColours[] = {TTextColour::Default, TTextColour::Green,
                                                   TTextColour::Amber, TTextColour::Red};
        return kColours[row % 4];
    }
    void Forget() const {
        askedRows.clear();
        cellTexts = 0;
    }

    std::size_t rows = 20'000;
    std::string prefix = "row ";
    mutable std::set<std::size_t> askedRows;
    mutable int cellTexts = 0;
};

class ListForm : public TForm {
public:
    ListForm() : TForm("ListForm") {
        Width = 600;
        Height = 400;
        Edit = Add<TEdit>("Edit");
        Edit->SetBounds(8, 8, 200, 21);
        Edit->TabOrder = 0;
        List = Add<TListView>("List");
        List->SetBounds(8, 40, 580, 300);
        List->TabOrder = 1;
        List->Columns = {{"File", 250}, {"Result", 150}, {"Folder", 100}};
        List->Source = &source;
        List->OnSelect = [this](TObject*) { selections.push_back(List->Selected()); };
        List->OnColumnClick = [this](TObject*, int column) { columnClicks.push_back(column); };
        List->OnRowActivate = [this](TObject*, int row) { activated.push_back(row); };
        Button = Add<TButton>("Button");
        Button->SetBounds(8, 350, 75, 25);
        Button->TabOrder = 2;
    }
    CountingSource source;
    TEdit* Edit;
    TListView* List;
    TButton* Button;
    std::vector<int> selections; // Selected() at each OnSelect
    std::vector<int> columnClicks;
    std::vector<int> activated;
};

class ListViewQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kOffscreenEnvironmentReady);
        Application->DestroyForms();
        Application->Initialize();
        Application->CreateForm(form);
        view = static_cast<QTreeView*>(WidgetOf(form->List));
        QWidget* window = WidgetOf(form);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { Application->DestroyForms(); }

    // Draws the list as it is now, after what was waiting.
    void Draw() const {
        QApplication::processEvents();
        view->viewport()->repaint();
    }
    // The rows on screen, first to last.
    std::pair<int, int> RowsOnScreen() const {
        const int first = view->indexAt(QPoint(1, 1)).row();
        int last = view->indexAt(QPoint(1, view->viewport()->height() - 1)).row();
        if (last < 0)
            last = static_cast<int>(form->source.rows) - 1;
        return {first, last};
    }
    bool OnScreen(int row) const {
        const QRect place = view->visualRect(view->model()->index(row, 0));
        return place.isValid() && view->viewport()->rect().contains(place);
    }
    QPoint CentreOf(int row) const {
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    QString Shown(int row, int column) const {
        return view->model()->index(row, column).data().toString();
    }
    int SelectedInView() const {
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    ListForm* form = nullptr;
    QTreeView* view = nullptr;
};

// Of 20,000 rows only those on screen are asked for, at the top and further down; the header
// shows the captions and widths, the last column taking what is left.
TEST_F(ListViewQtTest, AsksTheSourceOnlyForTheRowsOnScreen) {
    QHeaderView& header = *view->header();
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Result"));
    EXPECT_EQ(header.sectionSize(0), 250);
    EXPECT_EQ(header.sectionSize(1), 150);
    EXPECT_EQ(header.sectionSize(2), view->viewport()->width() - 400);
    EXPECT_EQ(view->model()->rowCount(), 20'000);

    for (const int top : {0, 12'345, 19'999}) {
        view->scrollTo(view->model()->index(top, 0), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        form->source.Forget();
        Draw();
        const auto [first, last] = RowsOnScreen();
        ASSERT_GE(first, 0) << top;
        ASSERT_FALSE(form->source.askedRows.empty()) << top << ": nothing was drawn";
        // The first row may be asked for too: the view measures its height on it.
        for (const std::size_t row : form->source.askedRows)
            EXPECT_TRUE(row == 0 ||
                        (static_cast<int>(row) >= first && static_cast<int>(row) <= last))
                << "scrolled to " << top << ": row " << row << " asked, rows " << first << "-"
                << last << " on screen";
        EXPECT_LE(form->source.cellTexts, 3 * 2 * (last - first + 2)) << top;
    }
}

// The texts are the source's (bytes that are not UTF-8 as the program carries them to Qt), and
// a colour other than the default is the cell's text colour.
TEST_F(ListViewQtTest, TextsAndColoursReachTheCells) {
    EXPECT_EQ(Shown(7, 1), QStringLiteral("row 7/1"));
    EXPECT_EQ(Shown(2, 0), platform::qt::ToQt("caf\xff.pl"));
    struct Case {
        int row;
        TTextColour colour;
    };
    const Case cases[] = {{4, TTextColour::Default},
                          {5, TTextColour::Green},
                          {6, TTextColour::Amber},
                          {7, TTextColour::Red}};
    for (const Case& c : cases) {
        const QVariant shown = view->model()->index(c.row, 1).data(Qt::ForegroundRole);
        if (c.colour == TTextColour::Default) {
            EXPECT_FALSE(shown.isValid()) << c.row;
        } else {
            EXPECT_EQ(shown.value<QBrush>().color(), QColor::fromRgb(TextColourRgb(c.colour)))
                << c.row;
        }
    }
    EXPECT_FALSE(view->model()->index(7, 0).data(Qt::ForegroundRole).isValid());
}

// A click on a header reports its column and sorts nothing itself; the indicator shows the
// program's order, also when the program keeps it as it was.
TEST_F(ListViewQtTest, AHeaderClickGoesToTheProgramWhichSorts) {
    QHeaderView& header = *view->header();
    const auto click = [&](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 10, header.height() / 2));
    };
    EXPECT_EQ(header.sortIndicatorSection(), 0);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);

    click(1);
    EXPECT_EQ(form->columnClicks, std::vector<int>{1});
    EXPECT_EQ(header.sortIndicatorSection(), 0);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("row 0/0"));

    form->List->OnColumnClick = [this](TObject*, int column) {
        form->List->SortDescending =
            column == form->List->SortColumn && !form->List->SortDescending;
        form->List->SortColumn = column;
        form->List->UpdateLook();
    };
    click(1);
    EXPECT_EQ(header.sortIndicatorSection(), 1);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    click(1);
    EXPECT_EQ(header.sortIndicatorSection(), 1);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Shown(0, 0), QStringLiteral("row 0/0")) << "the view sorted the rows itself";
}

// The user's selection, by mouse or keyboard, reaches the program once; the program's
// selection shows, scrolled into view, and is not reported back as the user's.
TEST_F(ListViewQtTest, SelectionsOfTheUserAndOfTheProgram) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CentreOf(3));
    EXPECT_EQ(form->List->Selected(), 3);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(form->selections, (std::vector<int>{3, 4, 19'999}));

    form->selections.clear();
    struct Case {
        int row;
        int selected; // what the list then holds
    };
    const Case cases[] = {{15'000, 15'000}, {15'000, 15'000}, {2, 2}, {-1, -1}, {20'000, -1}};
    for (const Case& c : cases) {
        form->List->SelectRow(c.row);
        QApplication::processEvents();
        EXPECT_EQ(form->List->Selected(), c.selected) << c.row;
        EXPECT_EQ(SelectedInView(), c.selected) << c.row;
        if (c.selected >= 0) {
            EXPECT_EQ(view->currentIndex().row(), c.selected) << c.row;
            EXPECT_TRUE(OnScreen(c.selected)) << c.row;
        }
    }
    // Each change once, from SelectRow itself; the same row again changes nothing.
    EXPECT_EQ(form->selections, (std::vector<int>{15'000, 2, -1}));

    // The program's row scrolled away by the user comes back into view when selected again.
    form->List->SelectRow(100);
    view->scrollToTop();
    ASSERT_FALSE(OnScreen(100));
    form->List->SelectRow(100);
    EXPECT_TRUE(OnScreen(100));
}

// A double-click on a row and Ctrl+Enter on the selected one choose it; Enter alone does not.
TEST_F(ListViewQtTest, DoubleClickAndCtrlEnterChooseARow) {
    // As the window system delivers a double-click: a click, then the second press as the
    // double-click, then its release.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CentreOf(5));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CentreOf(5));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, CentreOf(5));
    form->List->SelectRow(9);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(view, Qt::Key_Return);
    form->List->SelectRow(-1);
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form->activated, (std::vector<int>{5, 9, 9}));
}

// New rows, texts and order show at once; the scroll position and the selected row number
// stay, and rows asked for are still only those on screen. Rows that go take a selection on
// them along, without a report of the user's.
TEST_F(ListViewQtTest, ChangedRowsShowWhereTheUserWas) {
    view->scrollTo(view->model()->index(5'000, 0), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CentreOf(5'003));
    ASSERT_EQ(form->List->Selected(), 5'003);
    const int scrolled = view->verticalScrollBar()->value();
    form->selections.clear();

    struct Case {
        const char* what;
        std::size_t rows;
        int selected;
    };
    const Case cases[] = {
        {"texts changed", 20'000, 5'003},
        {"rows added at the end", 25'000, 5'003},
        {"rows removed below the selection", 5'100, 5'003},
    };
    for (const Case& c : cases) {
        form->source.rows = c.rows;
        form->source.prefix = std::string(c.what) + " ";
        form->List->RowsChanged();
        form->source.Forget();
        Draw();
        EXPECT_EQ(view->model()->rowCount(), static_cast<int>(c.rows)) << c.what;
        EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << c.what;
        EXPECT_EQ(SelectedInView(), c.selected) << c.what;
        EXPECT_EQ(view->currentIndex().row(), c.selected) << c.what;
        EXPECT_EQ(Shown(5'001, 0), QString::fromStdString(form->source.prefix + "5001/0"))
            << c.what;
        const auto [first, last] = RowsOnScreen();
        for (const std::size_t row : form->source.askedRows)
            EXPECT_TRUE(row == 0 ||
                        (static_cast<int>(row) >= first && static_cast<int>(row) <= last))
                << c.what << ": row " << row;
    }

    form->source.rows = 10;
    form->List->RowsChanged();
    Draw();
    EXPECT_EQ(view->model()->rowCount(), 10);
    EXPECT_EQ(form->List->Selected(), -1);
    EXPECT_EQ(SelectedInView(), -1);
    form->source.rows = 0;
    form->List->RowsChanged();
    form->source.rows = 3;
    form->List->RowsChanged();
    Draw();
    EXPECT_EQ(Shown(2, 1), QStringLiteral("rows removed below the selection 2/1"));
    EXPECT_TRUE(form->selections.empty()) << "a change of the program's came back as the user's";
}

// Tab and Shift+Tab pass through the list in its tab order.
TEST_F(ListViewQtTest, TabMovesThroughTheList) {
    form->Edit->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->List->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form->Button->Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->Edit->Focused());
    EXPECT_TRUE(form->selections.empty()) << "passing through selected a row";
}

} // namespace
} // namespace vantrel::testing

#include "platform/qt/list_view_qt.hpp"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <cstddef>
#include <string>

#include "core/scoped_flag.hpp"
#include "platform/qt/list_model_qt.hpp"

namespace vantrel::platform::qt {

ListView::ListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Only the first row is measured, not each one as it comes on screen.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The program sorts its rows; the view only shows which way.
    setSortingEnabled(false);
    // A long path keeps its start and its file name.
    setTextElideMode(Qt::ElideMiddle);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setSortIndicatorShown(true);
}

void ListView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier) != 0) {
        event->accept();
        if (onChoose_)
            onChoose_();
        return;
    }
    QTreeView::keyPressEvent(event);
}

namespace {

class ListViewPeer : public WidgetPeer {
public:
    ListViewPeer(TListView& list, QWidget* parent)
        : WidgetPeer(list, new ListView(parent)), list_(list) {
        ListView* view = View();
        view->setModel(new ListModel(list, view));
        for (std::size_t i = 0; i + 1 < list.Columns.size(); ++i)
            view->header()->resizeSection(static_cast<int>(i), list.Columns[i].Width);
        QObject::connect(view->header(), &QHeaderView::sectionClicked, &events_,
                         [this](int column) {
                             // The header turned its own indicator over; it shows the program's
                             // order until the program says otherwise.
                             ShowSortOrder();
                             list_.OnColumnClick(&list_, column);
                         });
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &events_,
                         [this] {
                             if (!showing_)
                                 UserSelected();
                         });
        QObject::connect(
            view, &QAbstractItemView::doubleClicked, &events_,
            [this](const QModelIndex& index) { list_.OnRowActivate(&list_, index.row()); });
        view->SetOnChoose([this] {
            if (list_.Selected() >= 0)
                list_.OnRowActivate(&list_, list_.Selected());
        });
    }

    ~ListViewPeer() override {
        if (View() != nullptr)
            View()->SetOnChoose({});
    }
    ListViewPeer(const ListViewPeer&) = delete;
    ListViewPeer& operator=(const ListViewPeer&) = delete;

    // A list's caption is never seen.
    std::string Text() const override { return caption_; }
    void SetText(const std::string& text) override { caption_ = text; }

    void RowsChanged() override {
        if (View() == nullptr)
            return;
        {
            // Rows that go take their selection with them: that is no choice of the user's.
            const core::ScopedFlag showing(showing_);
            Model()->RowsChanged();
        }
        ShowSelection(false);
    }

protected:
    void ApplyProperties() override {
        ShowSortOrder();
        ShowSelection(true);
    }

private:
    ListView* View() const { return static_cast<ListView*>(Widget()); }
    ListModel* Model() const { return static_cast<ListModel*>(View()->model()); }

    void ShowSortOrder() {
        View()->header()->setSortIndicator(
            list_.SortColumn, list_.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }

    // Selects the control's row, and scrolls it into view when `scroll` is set.
    void ShowSelection(bool scroll) {
        const core::ScopedFlag showing(showing_);
        QItemSelectionModel& selection = *View()->selectionModel();
        const int row = list_.Selected();
        if (row < 0 || row >= Model()->rowCount()) {
            selection.clearSelection();
            return;
        }
        const QModelIndex index = Model()->index(row, 0);
        if (!selection.isRowSelected(row) || selection.currentIndex().row() != row)
            selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
        if (scroll)
            View()->scrollTo(index, QAbstractItemView::EnsureVisible);
    }

    void UserSelected() {
        const QModelIndexList rows = View()->selectionModel()->selectedRows();
        list_.RowSelectedByUser(rows.isEmpty() ? -1 : rows.first().row());
    }

    TListView& list_;
    std::string caption_;
    bool showing_ = false; // the selection changes are the program's own
    // What the view's signals are connected through: the first member to go, so that no
    // signal reaches a peer that is being destroyed.
    QObject events_;
};

} // namespace

std::unique_ptr<WidgetPeer> MakeListViewPeer(TListView& list, QWidget* parent) {
    return std::make_unique<ListViewPeer>(list, parent);
}

} // namespace vantrel::platform::qt

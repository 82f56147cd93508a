/*
 * Answers a view's questions about the rows and columns of a list control by asking its source at
 * that moment, and keeps no text, only a row count. RowsChanged compares that count with the
 * source and moves it between Qt's begin and end calls, so that views and model change their
 * number of rows together.
 */
#include "platform/qt/list_model_qt.hpp"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {

ListModel::ListModel(const TListView& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), rows_(SourceRows()) {}

int ListModel::SourceRows() const {
    if (list_.Source == nullptr)
        return 0;
    return static_cast<int>(std::min<std::size_t>(list_.Source->RowCount(), INT_MAX));
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // A cell has no children: without the zero for a valid parent, a tree view would find the
    // whole table again under a row.
    return parent.isValid() ? 0 : rows_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.Columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // A row the source no longer has (it shrank, and RowsChanged is still to come) is empty.
    if (!index.isValid() || index.row() >= SourceRows())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return ToQt(list_.Source->CellText(row, column));
    case Qt::ForegroundRole: {
        const TTextColour colour = list_.Source->CellColour(row, column);
        if (colour == TTextColour::Default)
            return {};
        return QBrush(QColor::fromRgb(TextColourRgb(colour)));
    }
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(list_.Columns.size()))
        return {};
    return ToQt(list_.Columns[static_cast<std::size_t>(section)].Caption);
}

void ListModel::RowsChanged() {
    const int now = SourceRows();
    if (now > rows_) {
        // Both ends are inclusive: growing from 3 rows to 5 inserts rows 3 to 4, and shrinking
        // from 5 to 3 removes the same two.
        beginInsertRows({}, rows_, now - 1);
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        beginRemoveRows({}, now, rows_ - 1);
        rows_ = now;
        endRemoveRows();
    }
    if (rows_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

} // namespace vantrel::platform::qt

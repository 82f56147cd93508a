// The rows of a list control as Qt's views ask for them: straight from the program's source,
// row by row as they are drawn, so that a list of tens of thousands of rows holds none of them.
#pragma once

#include <QAbstractTableModel>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

class ListModel : public QAbstractTableModel {
public:
    ListModel(const TListView& list, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The source's rows changed: rows it gained or lost are added or removed at the end (so
    // that the rows before them, the scroll position and the current row stay where they are),
    // and every row is drawn anew.
    void RowsChanged();

private:
    // The source's rows now, as many as a view can count.
    int SourceRows() const;

    const TListView& list_;
    // The rows the views were last told of: the source may hold another number until the
    // program calls RowsChanged, and a view must not see it change before then.
    int rows_ = 0;
};

} // namespace vantrel::platform::qt

// A list control on Qt: a tree view without branches over the program's rows (ListModel),
// whole rows selected one at a time, a header whose clicks go to the program, which sorts.
#pragma once

#include <QTreeView>
#include <functional>
#include <memory>

#include "platform/forms.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::platform::qt {

class ListView : public QTreeView {
public:
    explicit ListView(QWidget* parent);
    // What Ctrl+Enter does.
    void SetOnChoose(std::function<void()> onChoose) { onChoose_ = std::move(onChoose); }
    // Typing a letter finds nothing: it would ask for the text of every row until one matched.
    void keyboardSearch(const QString& /*search*/) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onChoose_;
};

// The peer of a list control: `list` keeps its columns, source and selection.
std::unique_ptr<WidgetPeer> MakeListViewPeer(TListView& list, QWidget* parent);

} // namespace vantrel::platform::qt

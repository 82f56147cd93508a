/*
 * Flattens the tree of controls into a list of tab stops, from which widgets are chained and the
 * first focus is chosen. The list is built anew for each call, so later changes to the tree count.
 */
#include "platform/qt/tab_order_qt.hpp"

#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::platform::qt {
namespace {

bool HoldsControls(const TControl& control) {
    return control.Kind() == TControlKind::Form || control.Kind() == TControlKind::Panel;
}

void CollectTabStops(TControl& parent, std::vector<TControl*>& stops) {
    std::vector<TControl*> children;
    for (const auto& child : parent.Children())
        children.push_back(child.get());
    // A panel without a tab order still passes the focus on to its own controls, last.
    const auto key = [](const TControl* control) {
        // Siblings with orders 2, -1 and 0 are thus visited as 0, 2, -1.
        return control->TabOrder < 0 ? INT_MAX : control->TabOrder;
    };
    // Stable, so that siblings of equal order keep their place among the children.
    std::stable_sort(children.begin(), children.end(),
                     [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    for (TControl* child : children) {
        if (HoldsControls(*child))
            CollectTabStops(*child, stops);
        else if (child->TabOrder >= 0)
            stops.push_back(child);
    }
}

// A control's own flag can be set inside a hidden panel, so its parents are asked too.
bool ShownWithItsParents(const TControl& control) {
    for (const TControl* shown = &control; shown != nullptr; shown = shown->Parent())
        if (!shown->Visible)
            return false;
    return true;
}

} // namespace

std::vector<TControl*> TabStops(TControl& root) {
    std::vector<TControl*> stops;
    CollectTabStops(root, stops);
    return stops;
}

void ApplyTabOrder(TControl& root) {
    QWidget* previous = nullptr;
    for (TControl* stop : TabStops(root)) {
        QWidget* widget = WidgetOf(stop);
        // A stop without a widget is bridged: with A, B and C, and none for B, A is chained to C.
        if (widget == nullptr)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

TControl* FirstTabStop(TControl& root) {
    for (TControl* stop : TabStops(root))
        if (ShownWithItsParents(*stop))
            return stop;
    return nullptr;
}

} // namespace vantrel::platform::qt

#include "platform/qt/banded_scroll_bar_qt.hpp"

#include <algorithm>

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace vantrel::platform::qt {

namespace {
// The rows a band holds: under the raster engine's threshold for threads.
constexpr int kBandRows = 64;
} // namespace

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
    // As the scroll bar paints itself: every part, the one pressed or under the mouse lit.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (isSliderDown()) {
        option.activeSubControls = QStyle::SC_ScrollBarSlider;
        option.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        option.activeSubControls = style()->hitTestComplexControl(
            QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
    }
    QPainter painter(this);
    const QRect area = event->rect();
    const bool rows = orientation() == Qt::Vertical;
    for (int at = rows ? area.top() : area.left(); at <= (rows ? area.bottom() : area.right());
         at += kBandRows) {
        painter.save();
        painter.setClipRect(
            rows
                ? QRect(area.left(), at, area.width(), std::min(kBandRows, area.bottom() + 1 - at))
                : QRect(at, area.top(), std::min(kBandRows, area.right() + 1 - at), area.height()));
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        painter.restore();
    }
}

} // namespace vantrel::platform::qt

/*
 * Draws a scroll bar by asking the style for the whole control once per band of the area to
 * repaint, each time clipped to that band; nothing is kept between paints.
 */
#include "platform/qt/banded_paint_qt.hpp"

#include <QCursor>
#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace vantrel::platform::qt {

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
    // A 150-row area takes three passes, of 64, 64 and 22 rows, all from the one option filled
    // above.
    PaintInBands(painter, event->rect(), [&](QPainter& band) {
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &band, this);
    });
}

} // namespace vantrel::platform::qt

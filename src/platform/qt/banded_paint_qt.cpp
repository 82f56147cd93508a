#include "platform/qt/banded_paint_qt.hpp"

#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace vantrel::platform::qt {

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void BandedScrollBar::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    PaintInBands(painter, event->rect(), [&](QPainter& band) {
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &band, this);
    });
}

} // namespace vantrel::platform::qt

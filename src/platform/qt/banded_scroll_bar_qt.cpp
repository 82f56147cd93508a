/*
 * Paints a scroll bar from an image kept between paints. A paint event gathers the state the style
 * draws from, redraws the whole image only if that state differs from the last one drawn, then
 * copies just the exposed area to the widget, band by band.
 */
#include "platform/qt/banded_scroll_bar_qt.hpp"

#include "platform/qt/banded_fill_qt.hpp"

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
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
    const qreal ratio = devicePixelRatioF();
    const Look look{
        size(),          option.minimum, option.maximum,           option.sliderPosition,
        option.pageStep, option.state,   option.activeSubControls, palette().cacheKey(),
        ratio,           style()};
    if (drawn_.isNull() || !(look == look_)) {
        // Sized in device pixels: a 16 by 300 bar at ratio 2 needs 32 by 600.
        drawn_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn_.setDevicePixelRatio(ratio);
        // A new QImage starts with uninitialised pixels, which would show wherever the style
        // paints nothing.
        drawn_.fill(Qt::transparent);
        QPainter painter(&drawn_);
        ForEachBand(rect(), orientation(), [&](const QRect& part) {
            painter.save();
            painter.setClipRect(part);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            painter.restore();
        });
        look_ = look;
    }
    QPainter painter(this);
    ForEachBand(event->rect(), orientation(), [&](const QRect& part) {
        // The source rectangle counts image pixels, hence the ratio: at 2, a part starting at row
        // 95 is read from row 190.
        painter.drawImage(QPointF(part.topLeft()), drawn_,
                          QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    });
}

} // namespace vantrel::platform::qt

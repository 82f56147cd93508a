/*
 * Calls the stored handler when a left press is followed by a left release inside the label, with
 * pressed_ carrying the press between the two events.
 */
#include "platform/qt/clickable_label_qt.hpp"

#include <QMouseEvent>

namespace vantrel::platform::qt {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    // Other buttons leave the flag alone, so a right click during a left press does not cancel it.
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (clicked && onClick_)
        onClick_();
}

} // namespace vantrel::platform::qt

#include "platform/qt/banded_fill_qt.hpp"

#include <algorithm>

#include <QPainter>

namespace vantrel::platform::qt {

void FillInBands(QPainter& painter, const QRect& area, const QBrush& brush) {
    for (int top = area.top(); top <= area.bottom(); top += kBandSpans)
        painter.fillRect(
            QRect(area.left(), top, area.width(), std::min(kBandSpans, area.bottom() + 1 - top)),
            brush);
}

} // namespace vantrel::platform::qt

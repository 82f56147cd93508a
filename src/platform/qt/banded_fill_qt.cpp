/*
 * Paints an area as successive brush fills of at most 95 rows, top to bottom.
 */
#include "platform/qt/banded_fill_qt.hpp"

#include <QPainter>

namespace vantrel::platform::qt {

void FillInBands(QPainter& painter, const QRect& area, const QBrush& brush) {
    ForEachBand(area, Qt::Vertical, [&](const QRect& band) { painter.fillRect(band, brush); });
}

} // namespace vantrel::platform::qt

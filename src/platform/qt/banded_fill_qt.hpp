// Painting in bands. Qt's raster engine hands a fill of more than about a hundred rows (or a
// line of more than about a hundred pixels) to a pool of threads, and waking them and waiting
// for them costs more than the fill itself: a pane's vertical scroll bar took half a
// millisecond to paint so. What is painted in bands of fewer stays on the painting thread.
#pragma once

#include <algorithm>

#include <QBrush>
#include <QRect>

class QPainter;

namespace vantrel::platform::qt {

// The rows (or columns) a band holds: under the raster engine's threshold for threads.
inline constexpr int kBandSpans = 95;

// Calls `paint(band)` for each band of `area` in turn: bands of rows (Qt::Vertical) or of
// columns (Qt::Horizontal).
template <typename Paint>
void ForEachBand(const QRect& area, Qt::Orientation across, const Paint& paint) {
    const bool rows = across == Qt::Vertical;
    const int end = rows ? area.bottom() : area.right();
    for (int at = rows ? area.top() : area.left(); at <= end; at += kBandSpans) {
        const int spans = std::min(kBandSpans, end + 1 - at);
        paint(rows ? QRect(area.left(), at, area.width(), spans)
                   : QRect(at, area.top(), spans, area.height()));
    }
}

// Fills `area` with `brush`, a band of rows at a time.
void FillInBands(QPainter& painter, const QRect& area, const QBrush& brush);

} // namespace vantrel::platform::qt

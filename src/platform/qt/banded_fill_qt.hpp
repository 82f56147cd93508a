// Painting in bands. Qt's raster engine hands a fill of more than about a hundred rows (or a
// line of more than about a hundred pixels) to a pool of threads, and waking them and waiting
// for them costs more than the fill itself: a pane's vertical scroll bar took half a
// millisecond to paint so. What is painted in bands of fewer stays on the painting thread.
#pragma once

#include <QBrush>
#include <QRect>

class QPainter;

namespace vantrel::platform::qt {

// The rows (or columns) a band holds: under the raster engine's threshold for threads.
inline constexpr int kBandSpans = 95;

// Fills `area` with `brush`, a band of rows at a time.
void FillInBands(QPainter& painter, const QRect& area, const QBrush& brush);

} // namespace vantrel::platform::qt

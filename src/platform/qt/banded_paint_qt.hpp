// Painting a tall area in bands. Qt's raster engine hands a fill of more than about a hundred
// rows to a pool of threads, and waking them (and waiting for them) costs more than the fill:
// a pane's vertical scroll bar took half a millisecond to paint so. A band of fewer rows is
// filled on the painting thread.
#pragma once

#include <QRect>
#include <QScrollBar>

class QPainter;

namespace vantrel::platform::qt {

// The rows a band holds: under the raster engine's threshold for threads.
inline constexpr int kPaintBandRows = 64;

// Calls paint(painter) once per band of `area`, the painter clipped to the band.
template <typename Paint> void PaintInBands(QPainter& painter, const QRect& area, Paint paint);

// A scroll bar painted in bands.
class BandedScrollBar : public QScrollBar {
public:
    BandedScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantrel::platform::qt

#include <QPainter>

template <typename Paint>
void vantrel::platform::qt::PaintInBands(QPainter& painter, const QRect& area, Paint paint) {
    for (int top = area.top(); top <= area.bottom(); top += kPaintBandRows) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(),
                                  std::min(kPaintBandRows, area.bottom() + 1 - top)));
        paint(painter);
        painter.restore();
    }
}

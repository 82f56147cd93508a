// A scroll bar painted in bands. Qt's raster engine hands a fill of more than about a hundred
// rows to a pool of threads, and waking them (and waiting for them) costs more than the fill:
// a pane's vertical scroll bar took half a millisecond to paint so. A band of fewer rows is
// filled on the painting thread.
#pragma once

#include <QScrollBar>

namespace vantrel::platform::qt {

class BandedScrollBar : public QScrollBar {
public:
    BandedScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vantrel::platform::qt

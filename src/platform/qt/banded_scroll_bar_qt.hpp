// A scroll bar painted in bands (banded_fill_qt.hpp): rows for a vertical one, columns for a
// horizontal one, whose lines would otherwise go to the raster engine's threads. What the
// style draws is kept as an image until the bar's look changes: the pane's bars are painted
// again after every check and mostly look as they did.
#pragma once

#include <QImage>
#include <QScrollBar>
#include <QSize>
#include <QStyle>

namespace vantrel::platform::qt {

class BandedScrollBar : public QScrollBar {
public:
    BandedScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the style's drawing of the bar depends on.
    struct Look {
        QSize size;
        int minimum = 0, maximum = 0, position = 0, page = 0;
        QStyle::State state;
        QStyle::SubControls active;
        qint64 palette = 0;
        qreal pixelRatio = 1;
        const QStyle* style = nullptr;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look look_;
    QImage drawn_; // the bar as the style drew it for look_
};

} // namespace vantrel::platform::qt

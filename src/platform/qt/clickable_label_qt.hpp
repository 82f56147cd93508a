// A label that reports a click: the left button pressed and released over it.
#pragma once

#include <QLabel>
#include <functional>

namespace vantrel::platform::qt {

class ClickableLabel : public QLabel {
public:
    explicit ClickableLabel(QWidget* parent) : QLabel(parent) {}
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

} // namespace vantrel::platform::qt

// Widgets that hold other controls: they lay out the children aligned to an edge whenever
// their own size changes.
#pragma once

#include <QFrame>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

class ContainerFrame : public QFrame {
public:
    ContainerFrame(TControl& control, QWidget* parent);
    // Gives every visible aligned child its place inside this widget's edge.
    void LayoutChildren();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TControl& control_;
};

// The top-level window of a form. Any request to close it (title bar, window menu, keyboard)
// runs the form's own close path, which decides what becomes of the window.
class FormWindow : public ContainerFrame {
public:
    explicit FormWindow(TForm& form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
    bool closing_ = false;
};

} // namespace vantrel::platform::qt

// Widgets that hold other controls: they lay out the children aligned to an edge whenever
// their own size changes.
#pragma once

#include <QFrame>
#include <QImage>
#include <QShortcut>
#include <future>
#include <string>
#include <vector>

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

    // Reads the program's icon `name` on a thread of its own while the rest of the window is
    // made (decoding its pictures takes over a millisecond); the window has it from its show.
    void ReadIconMeanwhile(const std::string& name);
    // Makes a shortcut of the window for each of the form's chords (TForm::AddShortCut), in
    // place of those it had.
    void UpdateShortCuts();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TForm& form_;
    std::future<std::vector<QImage>> iconPictures_; // until the window is first shown
    std::vector<QShortcut*> shortCuts_;             // children of the window
    bool closing_ = false;
};

} // namespace vantrel::platform::qt

#include "platform/qt/container_qt.hpp"

#include <QCloseEvent>
#include <QKeySequence>
#include <QShortcut>
#include <cstddef>
#include <vector>

#include "platform/qt/align_layout.hpp"
#include "platform/qt/picture_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::platform::qt {
namespace {

// The keys of a shortcut as Qt names them: a letter or a function key, with its modifiers.
QKeyCombination ChordOf(const TShortCut& keys) {
    const Qt::Key key = keys.Function != 0 ? static_cast<Qt::Key>(Qt::Key_F1 + (keys.Function - 1))
                                           : static_cast<Qt::Key>(Qt::Key_A + (keys.Key - 'A'));
    Qt::KeyboardModifiers modifiers;
    if (keys.Ctrl)
        modifiers |= Qt::ControlModifier;
    if (keys.Shift)
        modifiers |= Qt::ShiftModifier;
    return QKeyCombination(modifiers, key);
}

} // namespace

ContainerFrame::ContainerFrame(TControl& control, QWidget* parent)
    : QFrame(parent), control_(control) {}

void ContainerFrame::LayoutChildren() {
    std::vector<QWidget*> widgets;
    std::vector<AlignedChild> aligned;
    for (const auto& child : control_.Children()) {
        QWidget* widget = WidgetOf(child.get());
        if (widget == nullptr || child->Align == TAlign::alNone || !child->Visible)
            continue;
        // Both vectors grow together, so placed[i] is the rectangle for widgets[i]; a child left
        // out of one must be left out of the other.
        widgets.push_back(widget);
        aligned.push_back({child->Align, {child->Left, child->Top, child->Width, child->Height}});
    }
    // Excludes the frame: a border 1 pixel wide makes the area start at (1, 1).
    const QRect area = contentsRect();
    const std::vector<Rect> placed =
        AlignChildren({area.x(), area.y(), area.width(), area.height()}, aligned);
    for (std::size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->setGeometry(placed[i].left, placed[i].top, placed[i].width, placed[i].height);
}

void ContainerFrame::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    LayoutChildren();
}

FormWindow::FormWindow(TForm& form) : ContainerFrame(form, nullptr), form_(form) {
    // Escape anywhere in the window presses the form's cancel button, when it has one.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, this, [this] {
        if (TButton* button = form_.CancelButton())
            button->Click();
    });
    UpdateShortCuts();
}

void FormWindow::UpdateShortCuts() {
    for (QShortcut* shortCut : shortCuts_)
        delete shortCut;
    shortCuts_.clear();
    for (const TForm::TShortCutEntry& entry : form_.ShortCuts()) {
        const TShortCut keys = entry.Keys;
        // Anywhere in the window; a widget that keeps the chord for itself (as an edit box
        // keeps Ctrl+C) still does.
        auto* shortCut = new QShortcut(QKeySequence(ChordOf(keys)), this);
        shortCut->setContext(Qt::WindowShortcut);
        QObject::connect(shortCut, &QShortcut::activated, this,
                         [this, keys] { form_.PressShortCut(keys); });
        shortCuts_.push_back(shortCut);
    }
}

void FormWindow::ReadIconMeanwhile(const std::string& name) {
    iconPictures_ = std::async(std::launch::async, ReadIconPictures, name);
}

void FormWindow::showEvent(QShowEvent* event) {
    // Waits here if the pictures are still being read. get() leaves the future invalid, so later
    // shows skip this step.
    if (iconPictures_.valid())
        setWindowIcon(IconOf(iconPictures_.get()));
    ContainerFrame::showEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the close path has ended the program (or hidden the form).
    event->ignore();
    // A close event that arrives while form_.Close() is running is only ignored, so the close path
    // never starts inside itself.
    if (closing_)
        return;
    closing_ = true;
    form_.Close();
    closing_ = false;
}

} // namespace vantrel::platform::qt

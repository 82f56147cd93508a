#include "platform/qt/pane_edit_qt.hpp"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <memory>

#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {

namespace {

// A scroll bar that is not drawn again for a change of its steps while there is nothing to
// scroll: its handle then fills the whole groove whatever the steps. The pane's page step
// follows the number of lines as long as they all fit, so that every new short text would
// redraw the bar, which is most of the cost of showing it.
class PaneScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override {
        if (change == SliderStepsChange && minimum() == maximum())
            return;
        QScrollBar::sliderChange(change);
    }
};

} // namespace

PaneEdit::PaneEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBar(new PaneScrollBar(Qt::Vertical));
    // Every way the lines on screen change ends in a request to repaint them; the scroll bar's
    // own signal does not come when the keyboard scrolls (Page Down, Ctrl+End).
    connect(this, &QPlainTextEdit::updateRequest, this, [this] { ColourVisibleLines(); });
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] {
        // The colours belong to the lines they were given to; once lines come or go, which
        // line is which is no longer known.
        if (!colours_.empty())
            ClearLineColours();
    });
}

void PaneEdit::SetLineColours(std::vector<TTextColour> colours) {
    colours_ = std::move(colours);
    ColourVisibleLines(true);
}

void PaneEdit::ClearLineColours() {
    colours_.clear();
    colouredFirst_ = colouredLast_ = -1;
    setExtraSelections({});
}

void PaneEdit::ColourVisibleLines(bool force) {
    if (colours_.empty())
        return;
    const QTextBlock firstBlock = firstVisibleBlock();
    const int first = firstBlock.blockNumber();
    const qreal bottom = viewport()->height();
    const QPointF offset = contentOffset();
    QTextBlock lastBlock = firstBlock;
    for (QTextBlock block = firstBlock; block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        lastBlock = block;
    }
    const int last = lastBlock.blockNumber();
    // Setting the colours asks for a repaint, which asks for this again: only a change of
    // the lines on screen sets them.
    if (!force && first == colouredFirst_ && last == colouredLast_)
        return;
    colouredFirst_ = first;
    colouredLast_ = last;
    QList<QTextEdit::ExtraSelection> selections;
    for (QTextBlock block = firstBlock; block.isValid() && block.blockNumber() <= last;
         block = block.next()) {
        const auto line = static_cast<std::size_t>(block.blockNumber());
        if (line >= colours_.size() || colours_[line] == TTextColour::Default)
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(block);
        selection.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        selection.format.setForeground(QColor::fromRgb(TextColourRgb(colours_[line])));
        selections.append(selection);
    }
    setExtraSelections(selections);
}

void PaneEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLineChosen_ &&
        onLineChosen_(cursorForPosition(event->position().toPoint()).blockNumber())) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void PaneEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier) != 0 && onLineChosen_) {
        onLineChosen_(textCursor().blockNumber());
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PaneEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    ColourVisibleLines();
}

} // namespace vantrel::platform::qt

namespace vantrel::platform::qt {

QMimeData* PaneEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    // The raw text: toPlainText would also turn a no-break space into a space.
    QString text = textCursor().selection().toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    data->setText(ForOtherPrograms(std::move(text)));
    return data;
}

void PaneEdit::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (fillMenu_)
        fillMenu_(*menu);
    menu->exec(event->globalPos());
}

} // namespace vantrel::platform::qt

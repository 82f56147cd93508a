// The widget of a pane: a read-only view of a text of any size that shapes and draws only the
// lines and columns on screen, whose lines may be shown in colours, and which reports a line
// chosen by a double-click or Ctrl+Enter. Long lines do not wrap: the pane scrolls sideways.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QMenu>
#include <QRawFont>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/pane_document.hpp"
#include "platform/forms.hpp"

namespace vantrel::platform::qt {

class PaneView : public QAbstractScrollArea {
public:
    // Answers whether the chosen line (from 0) was taken care of; when not, the pane does
    // what it always does (a double-click selects a word).
    using LineChosen = std::function<bool(int line)>;
    using MenuFiller = std::function<void(QMenu& menu)>;

    explicit PaneView(QWidget* parent);

    void SetOnLineChosen(LineChosen onLineChosen) { onLineChosen_ = std::move(onLineChosen); }
    // Adds the pane's own entries to its context menu, after the standard ones.
    void SetMenuFiller(MenuFiller fill) { fillMenu_ = std::move(fill); }

    // The text (lines ending in "\n"): shown from its start, without colours.
    void SetText(std::string text);
    // The same, for a text whose index is made already.
    void SetDocument(core::PaneDocument document);
    // Appends `more` to the text; the view and the colours stay.
    void Append(std::string_view more);
    const std::string& Text() const { return document_.Text(); }
    const core::PaneDocument& Document() const { return document_; }

    // Line i in colours[i], the others in the text's colour, until the next SetText.
    void SetLineColours(std::vector<TTextColour> colours);
    void ClearLineColours() { SetLineColours({}); }
    // The colour line `line` is drawn in.
    QColor ColourOfLine(std::size_t line) const;

    // The first line at the top of the view, and how many lines the view shows.
    std::size_t FirstVisibleLine() const;
    std::size_t VisibleLines() const;
    // The first cell at the view's left edge.
    std::size_t FirstVisibleCell() const;
    // Where the view shows `place` (the top left of its character), and the place under a
    // point of the view.
    QPoint PointOf(core::PanePlace place) const;
    core::PanePlace PlaceAt(QPoint point) const;
    // The selected text on the clipboard: the interpreter's text, line breaks "\n", a byte
    // that is not UTF-8 as U+FFFD.
    void CopySelection() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The font's cell and line sizes, again after a change of the font.
    void Measure();
    void UpdateScrollBars();
    // The rows from the view's top that show a line of the text.
    std::size_t TextRows() const;
    // Has the first `rows` rows drawn again.
    void UpdateRows(std::size_t rows);
    // Moves the caret (extending the selection or not) and scrolls it into view.
    void MoveCaretTo(core::PanePlace place, bool extend, bool keepGoalCell = false);
    void EnsureCaretVisible();
    // The selection as the X11 primary selection, where the system has one.
    void OfferSelection() const;
    void PaintLine(QPainter& painter, std::size_t line, int top, std::size_t firstCell,
                   std::size_t endCell) const;
    // Draws `run`, printable ASCII, from `x` on, a character at each cell.
    void PaintAsciiRun(QPainter& painter, const QString& run, int x, int baseline) const;

    core::PaneDocument document_;
    std::vector<TTextColour> colours_;
    LineChosen onLineChosen_;
    MenuFiller fillMenu_;
    QFont font_;
    // The face's glyph of each printable ASCII character, when it has them all: a run of them
    // is drawn glyph by glyph at the cells, without being laid out as text.
    QRawFont rawFont_;
    std::array<quint32, 0x7F - 0x20> asciiGlyphs_{};
    bool asciiGlyphsKnown_ = false;
    int cellWidth_ = 8;
    int lineHeight_ = 16;
    int ascent_ = 12;
    std::size_t goalCell_ = 0; // the cell Up and Down keep to
    // The rows from the view's top that may show more than the background since the last
    // paint: a text that replaces the text has those and its own drawn again, no more.
    std::size_t inkRows_ = 0;
    bool selecting_ = false; // the left button is down, selecting
    QBasicTimer dragScroll_; // scrolls while the mouse selects beyond the view
};

} // namespace vantrel::platform::qt

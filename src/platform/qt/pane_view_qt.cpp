/*
 * Draws a read-only text on a grid of equal cells and lets the user scroll, select and copy it.
 * The text, the caret and the selection live in document_, while the scroll bars count lines and
 * cells, not pixels, and are the only record of what is scrolled into view. Measure sets the cell
 * size on which the conversions between pixels and places rest. Clicks, drags and caret keys
 * become places in the document and go through MoveCaretTo, which scrolls and asks for a repaint;
 * paintEvent then hands the lines of the damaged area to PaintLine.
 */
#include "platform/qt/pane_view_qt.hpp"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "platform/qt/banded_fill_qt.hpp"
#include "platform/qt/banded_scroll_bar_qt.hpp"
#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {
namespace {

// The space between the pane's edge and its text.
constexpr int kMargin = 3;

// A fixed-pitch face that writes Japanese (the program's notices are Japanese), else the
// system's fixed-pitch face. Whatever the face, each character is drawn at its own cell.
QFont PaneFont(const QFont& like) {
    // Looked for once: every pane takes the same face.
    static const QFont face = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")})
            if (installed.contains(family, Qt::CaseInsensitive)) {
                font.setFamilies({family});
                break;
            }
        font.setStyleHint(QFont::Monospace);
        return font;
    }();
    // The size is set on a copy, so panes of different sizes share the one face. A font sized in
    // points reports a pixel size of -1, hence the two cases.
    QFont font = face;
    if (like.pixelSize() > 0)
        font.setPixelSize(like.pixelSize());
    else
        font.setPointSizeF(like.pointSizeF());
    return font;
}

// A character beyond U+FFFF takes two UTF-16 units, so the result is a string and not a QChar.
QString CharacterText(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

} // namespace

PaneView::PaneView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new BandedScrollBar(Qt::Horizontal, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    // The background is painted with the lines, in bands (banded_fill_qt.hpp).
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before a paint, so paintEvent has to fill the damaged area
    // itself before it draws a line.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    // Comes last because it sets the ranges of the scroll bars put in above.
    Measure();
}

void PaneView::Measure() {
    font_ = PaneFont(font());
    const QFontMetrics metrics(font_);
    // At least 1, as is the line height: other methods divide by both.
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    lineHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();
    rawFont_ = QRawFont::fromFont(font_);
    QString ascii;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii.append(QChar(c));
    const QList<quint32> glyphs =
        rawFont_.isValid() ? rawFont_.glyphIndexesForString(ascii) : QList<quint32>();
    // The glyph table is used only when it is complete: one index for each character from 0x20 to
    // 0x7E, and none of them 0, the glyph of a missing character. Otherwise PaintAsciiRun leaves
    // the run to drawText, which can turn to another face.
    asciiGlyphsKnown_ = glyphs.size() == static_cast<qsizetype>(asciiGlyphs_.size()) &&
                        std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
    if (asciiGlyphsKnown_)
        std::copy(glyphs.begin(), glyphs.end(), asciiGlyphs_.begin());
    UpdateScrollBars();
    viewport()->update();
}

void PaneView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Measure();
}

void PaneView::SetText(std::string text) {
    core::PaneDocument document;
    document.SetText(std::move(text));
    SetDocument(std::move(document));
}

void PaneView::SetDocument(core::PaneDocument document) {
    document_ = std::move(document);
    // The colours go by line number and belonged to the old text, so a caller sets new ones after
    // the document, not before.
    colours_.clear();
    goalCell_ = 0;
    UpdateScrollBars();
    // A view that scrolls back to the start is drawn again whole, as any scroll is; else only
    // the rows that showed the last text or show this one change.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // Going from 40 rows of text to 3 repaints 40: with 3 alone, the old rows below would stay on
    // screen.
    UpdateRows(std::max(inkRows_, TextRows()));
}

// Keeps the colours and does not move to the new text. Lines past the end of colours_ are drawn in
// the palette's text colour.
void PaneView::Append(std::string_view more) {
    document_.Append(more);
    UpdateScrollBars();
    viewport()->update();
}

void PaneView::SetLineColours(std::vector<TTextColour> colours) {
    colours_ = std::move(colours);
    UpdateRows(TextRows());
}

std::size_t PaneView::TextRows() const {
    const std::size_t first = FirstVisibleLine();
    const std::size_t lines = document_.LineCount();
    return lines > first ? std::min(lines - first, VisibleLines() + 1) : 0;
}

void PaneView::UpdateRows(std::size_t rows) {
    const std::size_t shown = std::min(rows, VisibleLines() + 1);
    viewport()->update(0, 0, viewport()->width(), kMargin + static_cast<int>(shown) * lineHeight_);
}

QColor PaneView::ColourOfLine(std::size_t line) const {
    if (line < colours_.size() && colours_[line] != TTextColour::Default)
        return QColor::fromRgb(TextColourRgb(colours_[line]));
    return palette().color(QPalette::Text);
}

std::size_t PaneView::FirstVisibleLine() const {
    return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

std::size_t PaneView::VisibleLines() const {
    // Whole lines only: a height of 100 with lines of 16 gives (100 - 3) / 16 = 6. A view too low
    // for one line still counts as 1, so that paging moves.
    return static_cast<std::size_t>(std::max(1, (viewport()->height() - kMargin) / lineHeight_));
}

std::size_t PaneView::FirstVisibleCell() const {
    return static_cast<std::size_t>(std::max(0, horizontalScrollBar()->value()));
}

void PaneView::UpdateScrollBars() {
    const auto clamp = [](std::size_t value) {
        return static_cast<int>(std::min<std::size_t>(value, std::numeric_limits<int>::max()));
    };
    const std::size_t lines = document_.LineCount();
    const std::size_t shown = VisibleLines();
    // The highest value puts the last line at the bottom of the view: 100 lines with 20 shown give
    // 0 to 80, and a text that fits gives 0 to 0.
    verticalScrollBar()->setRange(0, clamp(lines > shown ? lines - shown : 0));
    verticalScrollBar()->setPageStep(clamp(shown));
    verticalScrollBar()->setSingleStep(1);
    const auto cells =
        static_cast<std::size_t>(std::max(1, (viewport()->width() - 2 * kMargin) / cellWidth_));
    // One cell more than the widest line, for the caret after its last character.
    const std::size_t widest = document_.WidestLineCells() + 1;
    // A widest line of 120 cells counts as 121, so a view of 80 cells scrolls from 0 to 41.
    horizontalScrollBar()->setRange(0, clamp(widest > cells ? widest - cells : 0));
    horizontalScrollBar()->setPageStep(clamp(cells));
    horizontalScrollBar()->setSingleStep(2);
}

void PaneView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The distances are in lines and cells, not pixels, and are not needed: painting reads the scroll
// bars afresh.
void PaneView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

QPoint PaneView::PointOf(core::PanePlace place) const {
    const long long line =
        static_cast<long long>(place.line) - static_cast<long long>(FirstVisibleLine());
    const long long cell = static_cast<long long>(document_.CellOf(place)) -
                           static_cast<long long>(FirstVisibleCell());
    return {static_cast<int>(kMargin + cell * cellWidth_),
            static_cast<int>(kMargin + line * lineHeight_)};
}

core::PanePlace PaneView::PlaceAt(QPoint point) const {
    // A point above the text counts as the line before the first one shown, however far up it is,
    // so a drag there scrolls back one line at a time. Division alone would round -5 / 16 to 0 and
    // stay on the first line. Below the view the distance counts, so a drag further down scrolls
    // faster.
    const long long line = static_cast<long long>(FirstVisibleLine()) +
                           (point.y() < kMargin ? -1 : (point.y() - kMargin) / lineHeight_);
    const long long lastLine = static_cast<long long>(document_.LineCount()) - 1;
    if (line < 0)
        return {0, 0};
    if (line > lastLine)
        return document_.End();
    // In half cells, so that a click on a character's right half goes after it.
    const long long x =
        static_cast<long long>(FirstVisibleCell()) * cellWidth_ + point.x() - kMargin;
    // With cells of 10 pixels, x = 25 gives 5 half cells, which is the right half of cell 2.
    const std::size_t halfCells = x <= 0 ? 0 : static_cast<std::size_t>(2 * x / cellWidth_);
    return document_.PlaceNear(static_cast<std::size_t>(line), halfCells);
}

void PaneView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setFont(font_);
    const QRect area = event->rect();
    FillInBands(painter, area, viewport()->palette().brush(viewport()->backgroundRole()));
    // Rows outside the area keep what they showed.
    inkRows_ = area.contains(viewport()->rect()) ? TextRows() : std::max(inkRows_, TextRows());
    const std::size_t first = FirstVisibleLine();
    const std::size_t firstCell = FirstVisibleCell();
    // One past the last cell to draw, with room for a cell cut by the right edge.
    const std::size_t endCell =
        firstCell + static_cast<std::size_t>(viewport()->width() / cellWidth_) + 2;
    // Only lines that the area touches are painted. With lines of 16, an area from y = 40 to 90
    // runs from row 37 / 16 = 2 to row 87 / 16 = 5, and `to` is one past that. An area that starts
    // in the margin gives a negative top, which counts as row 0.
    const int top = area.top() - kMargin;
    const std::size_t from = first + static_cast<std::size_t>(std::max(0, top / lineHeight_));
    const std::size_t to =
        std::min(document_.LineCount(),
                 first + static_cast<std::size_t>((area.bottom() - kMargin) / lineHeight_) + 1);
    for (std::size_t line = from; line < to; ++line)
        PaintLine(painter, line, kMargin + static_cast<int>(line - first) * lineHeight_, firstCell,
                  endCell);
    // Drawn after the lines, so that no highlight covers it. The focus events repaint the viewport
    // because the caret is shown only with the focus.
    if (hasFocus()) {
        const QPoint caret = PointOf(document_.Caret());
        painter.fillRect(QRect(caret.x(), caret.y(), 1, lineHeight_),
                         palette().color(QPalette::Text));
    }
}

void PaneView::PaintLine(QPainter& painter, std::size_t line, int top, std::size_t firstCell,
                         std::size_t endCell) const {
    const auto [selectedFrom, selectedTo] = document_.SelectedColumns(line);
    const QColor text = ColourOfLine(line);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    const QColor highlight = palette().color(QPalette::Highlight);
    // The x of a cell's left edge, also for a cell left of the view, where the difference is taken
    // the other way round because cells are unsigned. With cells of 10 and first cell 8, cell 9 is
    // at 3 + 10 = 13 and cell 6 at 3 - 20 = -17.
    const auto xOfCell = [&](std::size_t cell) {
        return kMargin + static_cast<int>(cell - std::min(cell, firstCell)) * cellWidth_ -
               (cell < firstCell ? cellWidth_ * static_cast<int>(firstCell - cell) : 0);
    };
    // A selection that goes on past the line's break shows one cell after its end.
    const std::size_t lineEnd = document_.Line(line).size();
    if (selectedTo > lineEnd && selectedFrom <= lineEnd) {
        const std::size_t cell = document_.CellOf({line, lineEnd});
        if (cell + 1 > firstCell && cell < endCell)
            painter.fillRect(QRect(xOfCell(cell), top, cellWidth_, lineHeight_), highlight);
    }
    // Printable ASCII goes in runs, every other character on its own at its cell, so that a
    // character from a fallback face never shifts the ones after it; a run's characters are
    // at their cells too.
    QString run;
    std::size_t runCell = 0;
    bool runSelected = false;
    // Draws the run gathered so far and empties it. It reads runCell and runSelected, so it has to
    // be called before either is set for the next run.
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        painter.setPen(runSelected ? highlighted : text);
        PaintAsciiRun(painter, run, xOfCell(runCell), top + ascent_);
        run.clear();
    };
    document_.ForEachCharacter(line, firstCell, endCell, [&](const core::PaneCharacter& c) {
        // The selection is in columns of the line's text, the drawing in cells of the grid. The
        // end column is not selected: 2 to 5 covers columns 2, 3 and 4. The highlight is filled at
        // once while a run's text waits for flush, so the text lies over it.
        const bool selected = c.column >= selectedFrom && c.column < selectedTo;
        if (selected)
            painter.fillRect(
                QRect(xOfCell(c.cell), top, static_cast<int>(c.cells) * cellWidth_, lineHeight_),
                highlight);
        // A tab shows nothing but its highlight. It ends the run, since the next character does
        // not stand in the cell after the run's last one.
        if (c.tab) {
            flush();
            return;
        }
        const bool ascii = c.shown >= 0x20 && c.shown < 0x7F;
        // One pen draws a whole run, so a run also ends where the selection begins or ends.
        if (ascii && !run.isEmpty() && selected == runSelected) {
            run.append(QChar(static_cast<char16_t>(c.shown)));
            return;
        }
        flush();
        runCell = c.cell;
        runSelected = selected;
        if (ascii) {
            run.append(QChar(static_cast<char16_t>(c.shown)));
            return;
        }
        painter.setPen(selected ? highlighted : text);
        painter.drawText(xOfCell(c.cell), top + ascent_, CharacterText(c.shown));
    });
    // A line that ends in ASCII still has its last run waiting here.
    flush();
}

void PaneView::EnsureCaretVisible() {
    const core::PanePlace caret = document_.Caret();
    const std::size_t first = FirstVisibleLine();
    const std::size_t shown = VisibleLines();
    if (caret.line < first)
        verticalScrollBar()->setValue(static_cast<int>(caret.line));
    else if (caret.line >= first + shown)
        verticalScrollBar()->setValue(static_cast<int>(caret.line + 1 - shown));
    const std::size_t cell = document_.CellOf(caret);
    const std::size_t firstCell = FirstVisibleCell();
    // With 80 cells shown from cell 0, a caret at cell 80 scrolls to 80 - 80 + 20 + 1 = 21. With
    // cell 60 first, a caret at cell 50 scrolls back to 50 - 20 = 30, and one at cell 15 to 0.
    const auto cells =
        static_cast<std::size_t>(std::max(1, (viewport()->width() - 2 * kMargin) / cellWidth_));
    // Sideways by a quarter of the view at least, so that typing along a line does not
    // scroll at every character.
    if (cell < firstCell)
        horizontalScrollBar()->setValue(static_cast<int>(cell > cells / 4 ? cell - cells / 4 : 0));
    else if (cell >= firstCell + cells)
        horizontalScrollBar()->setValue(static_cast<int>(cell - cells + cells / 4 + 1));
}

// goalCell_ is the cell that moves up and down aim at. They pass keepGoalCell, so that a caret at
// cell 40 that crosses a line of 5 cells returns to cell 40 on the next long line; other moves set
// it anew. The whole viewport is repainted because the selection may have changed on many lines.
void PaneView::MoveCaretTo(core::PanePlace place, bool extend, bool keepGoalCell) {
    document_.MoveCaret(place, extend);
    if (!keepGoalCell)
        goalCell_ = document_.CellOf(document_.Caret());
    EnsureCaretVisible();
    viewport()->update();
}

void PaneView::PaintAsciiRun(QPainter& painter, const QString& run, int x, int baseline) const {
    if (!asciiGlyphsKnown_) {
        painter.drawText(x, baseline, run);
        return;
    }
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(run.size());
    positions.reserve(run.size());
    for (qsizetype i = 0; i < run.size(); ++i) {
        // The run may hold only characters from 0x20 to 0x7E, as PaintLine makes sure; another
        // would index outside the table. 'A', 0x41, has index 33.
        indexes.append(asciiGlyphs_[run[i].unicode() - 0x20]);
        // Each position is a multiple of the cell width, so fractions in the face's own advances
        // cannot add up along the line.
        positions.append(QPointF(static_cast<qreal>(i * cellWidth_), 0));
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(rawFont_);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), glyphs);
}

void PaneView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    if (enter && ctrl) {
        // The handler's answer is not looked at here: the key is used up either way, unlike a
        // double-click, which goes on to select a word.
        if (onLineChosen_)
            onLineChosen_(static_cast<int>(document_.Caret().line));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy) ||
        (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier)) {
        CopySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        // Does not go through MoveCaretTo, so the view stays where it is.
        document_.SelectAll();
        OfferSelection();
        viewport()->update();
        event->accept();
        return;
    }
    const core::PanePlace caret = document_.Caret();
    // One line less than the view shows, so that a page keeps one line of the last: 19 of 20.
    const std::size_t page = std::max<std::size_t>(1, VisibleLines() - 1);
    const auto upDown = [&](long long lines) {
        const long long last = static_cast<long long>(document_.LineCount()) - 1;
        const long long line = std::clamp(static_cast<long long>(caret.line) + lines, 0LL, last);
        // PlaceNear takes half cells, so goal cell 12 is passed as 24, the left half of that cell.
        MoveCaretTo(document_.PlaceNear(static_cast<std::size_t>(line), 2 * goalCell_), shift,
                    true);
    };
    switch (event->key()) {
    case Qt::Key_Left:
        MoveCaretTo(ctrl ? document_.PreviousWord(caret) : document_.PreviousCharacter(caret),
                    shift);
        break;
    case Qt::Key_Right:
        MoveCaretTo(ctrl ? document_.NextWord(caret) : document_.NextCharacter(caret), shift);
        break;
    case Qt::Key_Up:
        upDown(-1);
        break;
    case Qt::Key_Down:
        upDown(1);
        break;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - static_cast<int>(page));
        upDown(-static_cast<long long>(page));
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + static_cast<int>(page));
        upDown(static_cast<long long>(page));
        break;
    case Qt::Key_Home:
        MoveCaretTo(ctrl ? core::PanePlace{} : core::PanePlace{caret.line, 0}, shift);
        break;
    case Qt::Key_End:
        MoveCaretTo(ctrl ? document_.End() : document_.LineEnd(caret.line), shift);
        break;
    default:
        // The pane is read-only: other keys (Escape, the window's shortcuts) are the window's.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (shift)
        OfferSelection();
    event->accept();
}

void PaneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    MoveCaretTo(PlaceAt(event->position().toPoint()), shift);
    // From here to the release, mouse moves extend the selection from the place of the press, or
    // from its old start when Shift was held.
    selecting_ = true;
    event->accept();
}

void PaneView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    const QPoint at = event->position().toPoint();
    MoveCaretTo(PlaceAt(at), true);
    // Beyond the view the text scrolls on while the button is held.
    if (viewport()->rect().contains(at))
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start(50, this);
}

void PaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        dragScroll_.stop();
        // Offered once, at the end of the drag, and not at each move.
        OfferSelection();
    }
}

void PaneView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!selecting_) {
        dragScroll_.stop();
        return;
    }
    // A mouse held still outside the view sends no moves, so each tick asks where the pointer is.
    // Moving the caret there scrolls the view, and the next tick finds a place further on.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    MoveCaretTo(PlaceAt(at), true);
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const core::PanePlace place = PlaceAt(event->position().toPoint());
    event->accept();
    // A handler that answers true has dealt with the line; otherwise the word under the pointer is
    // selected. selecting_ is not set, so moving on with the button held leaves the word as it is.
    if (onLineChosen_ && onLineChosen_(static_cast<int>(place.line)))
        return;
    const auto [begin, end] = document_.WordAt(place);
    document_.Select(begin, end);
    // Select goes past MoveCaretTo, so the goal cell for the next move up or down is set here.
    goalCell_ = document_.CellOf(end);
    OfferSelection();
    viewport()->update();
}

void PaneView::wheelEvent(QWheelEvent* event) {
    // With Shift the wheel scrolls sideways, a few columns a notch.
    if ((event->modifiers() & Qt::ShiftModifier) != 0 && event->angleDelta().y() != 0) {
        QScrollBar* bar = horizontalScrollBar();
        // A notch is 120 units, so with a single step of 2 it scrolls 1 * 3 * 2 = 6 cells; turning
        // the wheel up goes left.
        bar->setValue(bar->value() - event->angleDelta().y() / 120 * 3 * bar->singleStep());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PaneView::CopySelection() const {
    // With nothing selected, what the clipboard holds is left alone.
    if (!document_.HasSelection())
        return;
    QApplication::clipboard()->setText(ForOtherPrograms(ToQt(document_.SelectedText("\n"))),
                                       QClipboard::Clipboard);
}

void PaneView::OfferSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard, which the middle button pastes
    // from; elsewhere nothing is done.
    if (clipboard->supportsSelection() && document_.HasSelection())
        clipboard->setText(ForOtherPrograms(ToQt(document_.SelectedText("\n"))),
                           QClipboard::Selection);
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("&Copy"), this, [this] { CopySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(document_.HasSelection());
    QAction* all = menu.addAction(tr("Select All"), this, [this] {
        document_.SelectAll();
        OfferSelection();
        viewport()->update();
    });
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!document_.Text().empty());
    // Called last, so the pane's own entries follow the standard ones, and anew for each menu.
    if (fillMenu_)
        fillMenu_(menu);
    // A menu asked for by key opens at the caret, since the pointer may be anywhere.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? viewport()->mapToGlobal(PointOf(document_.Caret()))
                          : event->globalPos();
    menu.exec(at);
}

void PaneView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void PaneView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace vantrel::platform::qt

/*
 * Keeps which line and cell stand at the top left of a window, and converts between places in the
 * document and client pixels from there. Scrolling of each kind ends in ScrollTo, which limits the
 * new origin, then updates the bars, the drawing and the caret. Refit does the same for a changed
 * size or text, and has to run after such a change, because the client size is remembered here.
 * Until Attach has given a window, neither does anything.
 */
#include "platform/win32/pane_win32_view.hpp"

#include <algorithm>
#include <limits>

#include "core/scoped_flag.hpp"

namespace vantrel::platform::win32 {
namespace {

// PointOf counts this width too, so that a caret left of the view lies wholly outside it.
constexpr int kCaretWidth = 2;

// A scroll bar's positions are ints: a text of any size the pane takes fits them.
int ScrollUnits(std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
}

// Rounds down, also below zero.
long long FloorDivide(long long value, long long by) {
    // For a height of 16, -1 and -16 give -1, and -17 gives -2. Plain division would turn -1 into
    // 0 and take a mouse just above the window for one on the first row. `by` must be above 0.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

std::size_t Clamped(long long value, std::size_t last) {
    return static_cast<std::size_t>(std::clamp<long long>(value, 0, static_cast<long long>(last)));
}

} // namespace

SystemCaret::SystemCaret(HWND window, CellSize cell) {
    made_ = ::CreateCaret(window, nullptr, kCaretWidth, cell.height) != FALSE;
    if (made_)
        ::ShowCaret(window);
}

// DestroyCaret takes no window: it destroys whatever caret the thread has, so it is called only if
// this object made one.
SystemCaret::~SystemCaret() {
    if (made_)
        ::DestroyCaret();
}

void PaneView::Attach(HWND window, CellSize cell) {
    window_ = window;
    cell_ = cell;
    Refit();
}

void PaneView::Refit() {
    if (window_ == nullptr || refitting_)
        return; // a scroll bar came or went inside: the loop below sees the new size
    const core::ScopedFlag own(refitting_);
    // Showing or hiding the horizontal bar changes the height, which may change whether it is
    // needed: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        RECT client{};
        ::GetClientRect(window_, &client);
        const bool changed = client.right != width_ || client.bottom != height_;
        width_ = client.right;
        height_ = client.bottom;
        firstLine_ = std::min(firstLine_, LastFirstLine());
        firstCell_ = std::min(firstCell_, LastFirstCell());
        ShowScrollBars();
        RECT after{};
        ::GetClientRect(window_, &after);
        // Settled once a round starts from the size already known and the bars leave it alone. A
        // new size therefore takes at least a second round.
        if (!changed && after.right == width_ && after.bottom == height_)
            break;
    }
    ::InvalidateRect(window_, nullptr, FALSE);
    PlaceCaret();
}

PaneScreen PaneView::Screen() const {
    return {firstLine_, firstCell_, width_, height_, cell_};
}

// Whole rows only, unlike the rows drawn, which include a cut one: a height of 100 with cells 16
// high gives 6. Reveal thus never counts a half-shown line as visible.
std::size_t PaneView::Rows() const {
    return static_cast<std::size_t>(std::max(1, height_ / cell_.height));
}

std::size_t PaneView::Columns() const {
    return static_cast<std::size_t>(std::max(1, width_ / cell_.width));
}

// The last line shows at the bottom; the widest line's end and the caret after it at the
// right.
std::size_t PaneView::LastFirstLine() const {
    const std::size_t lines = document_.LineCount();
    return lines > Rows() ? lines - Rows() : 0;
}

std::size_t PaneView::LastFirstCell() const {
    const std::size_t cells = document_.WidestLineCells() + 1;
    return cells > Columns() ? cells - Columns() : 0;
}

void PaneView::ShowScrollBars() {
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    // The vertical bar is greyed when not needed instead of hidden, so it does not change the
    // width. The horizontal one has no such flag and comes and goes, which is why Refit repeats.
    vertical.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    // The range includes its last position, and the system stops the thumb at nMax - nPage + 1:
    // for 100 lines and 6 rows 99 - 6 + 1 = 94, the same as LastFirstLine. The document must have
    // at least one line here.
    vertical.nMax = ScrollUnits(document_.LineCount() - 1);
    vertical.nPage = static_cast<UINT>(ScrollUnits(Rows()));
    vertical.nPos = ScrollUnits(firstLine_);
    ::SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_ALL;
    // Not one less, as for the lines: the extra position is the caret's cell after the widest
    // line, as in LastFirstCell.
    horizontal.nMax = ScrollUnits(document_.WidestLineCells());
    horizontal.nPage = static_cast<UINT>(ScrollUnits(Columns()));
    horizontal.nPos = ScrollUnits(firstCell_);
    ::SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
}

void PaneView::ScrollTo(std::size_t line, std::size_t cell) {
    line = std::min(line, LastFirstLine());
    cell = std::min(cell, LastFirstCell());
    // An unchanged origin costs no repaint, so Reveal can be called at each move of the caret.
    if (window_ == nullptr || (line == firstLine_ && cell == firstCell_))
        return;
    firstLine_ = line;
    firstCell_ = cell;
    ShowScrollBars();
    ::InvalidateRect(window_, nullptr, FALSE);
    PlaceCaret();
}

void PaneView::ScrollBy(long long lines, long long cells) {
    ScrollTo(Clamped(static_cast<long long>(firstLine_) + lines, LastFirstLine()),
             Clamped(static_cast<long long>(firstCell_) + cells, LastFirstCell()));
}

// Serves both bars with one set of cases, since the horizontal requests have the same values as
// the vertical ones.
void PaneView::Scroll(int bar, WORD request) {
    const bool vertical = bar == SB_VERT;
    const long long at = static_cast<long long>(vertical ? firstLine_ : firstCell_);
    const long long page = static_cast<long long>(vertical ? Rows() : Columns());
    long long to = at;
    switch (request) {
    case SB_LINEUP:
        to = at - 1;
        break;
    case SB_LINEDOWN:
        to = at + 1;
        break;
    case SB_PAGEUP:
        to = at - page;
        break;
    case SB_PAGEDOWN:
        to = at + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit place of the thumb: the message itself carries only 16 bits of it.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(window_, bar, &info);
        to = info.nTrackPos;
        break;
    }
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        // Any number past the end will do: it is limited to the last origin below.
        to = std::numeric_limits<int>::max();
        break;
    default:
        return;
    }
    if (vertical)
        ScrollTo(Clamped(to, LastFirstLine()), firstCell_);
    else
        ScrollTo(firstLine_, Clamped(to, LastFirstCell()));
}

void PaneView::Reveal(core::PanePlace place) {
    std::size_t line = firstLine_;
    if (place.line < firstLine_)
        line = place.line;
    else if (place.line >= firstLine_ + Rows())
        line = place.line - Rows() + 1;
    std::size_t cell = firstCell_;
    const std::size_t at = document_.CellOf(place);
    if (at < firstCell_)
        cell = at;
    else if (at >= firstCell_ + Columns())
        cell = at - Columns() + 1;
    ScrollTo(line, cell);
}

core::PanePlace PaneView::PlaceAt(POINT point) const {
    const long long row = FloorDivide(point.y, cell_.height);
    // A point above or below the window gives a line outside the view, up to the ends of the text;
    // revealing it is what scrolls during a drag.
    const std::size_t line =
        Clamped(static_cast<long long>(firstLine_) + row, document_.LineCount() - 1);
    // Counted in half cells, so that PlaceNear can tell the two halves of a cell apart: x = 13
    // with cells 8 wide is half 3, the right half of cell 1.
    const long long halves = FloorDivide(2LL * point.x, cell_.width);
    const std::size_t halfCells =
        Clamped(2 * static_cast<long long>(firstCell_) + halves, std::numeric_limits<int>::max());
    return document_.PlaceNear(line, halfCells);
}

POINT PaneView::PointOf(core::PanePlace place) const {
    const long long x =
        (static_cast<long long>(document_.CellOf(place)) - static_cast<long long>(firstCell_)) *
        cell_.width;
    const long long y =
        (static_cast<long long>(place.line) - static_cast<long long>(firstLine_)) * cell_.height;
    // Limited to just outside the client area, so a place far away still fits a LONG and stays off
    // screen: cell 3 with the view at cell 10 and cells 8 wide would be at -56 and becomes -10.
    return {static_cast<LONG>(
                std::clamp<long long>(x, -cell_.width - kCaretWidth, width_ + cell_.width)),
            static_cast<LONG>(std::clamp<long long>(y, -cell_.height, height_ + cell_.height))};
}

// Has to follow each change of the document's caret or of the origin, as the system's caret does
// not move with either.
void PaneView::PlaceCaret() const {
    const POINT point = PointOf(document_.Caret());
    ::SetCaretPos(point.x, point.y);
}

} // namespace vantrel::platform::win32

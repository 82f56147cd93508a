// Which part of a pane's text its window shows: the first line and cell on screen, the scroll
// bars, and where a place of the text is in the window and back.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <cstddef>

#include "core/pane_document.hpp"
#include "platform/win32/pane_win32_paint.hpp"

namespace vantrel::platform::win32 {

// The system's caret in a window, from its making to its end: a window has one while it has
// the focus.
class SystemCaret {
public:
    SystemCaret(HWND window, CellSize cell);
    ~SystemCaret();
    SystemCaret(const SystemCaret&) = delete;
    SystemCaret& operator=(const SystemCaret&) = delete;

private:
    bool made_ = false;
};

// A timer of a window, which sends it WM_TIMER with `id` every `milliseconds` until the owner
// goes.
class WindowTimer {
public:
    WindowTimer(HWND window, UINT_PTR id, UINT milliseconds)
        : window_(window), id_(::SetTimer(window, id, milliseconds, nullptr)) {}
    ~WindowTimer() {
        if (id_ != 0)
            ::KillTimer(window_, id_);
    }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

private:
    HWND window_;
    UINT_PTR id_;
};

class PaneView {
public:
    explicit PaneView(const core::PaneDocument& document) : document_(document) {}

    // From now on the view is that of `window`, whose font has cells of `cell`.
    void Attach(HWND window, CellSize cell);
    CellSize Cell() const { return cell_; }
    // The window's size or the text changed: the view stays inside the text, the scroll bars
    // follow, and the window is drawn again.
    void Refit();
    PaneScreen Screen() const;

    std::size_t FirstLine() const { return firstLine_; }
    std::size_t FirstCell() const { return firstCell_; }
    // The lines and cells the window shows whole (at least one).
    std::size_t Rows() const;
    std::size_t Columns() const;

    void ScrollTo(std::size_t line, std::size_t cell);
    void ScrollBy(long long lines, long long cells);
    // A request of the vertical or horizontal scroll bar (WM_VSCROLL, WM_HSCROLL).
    void Scroll(int bar, WORD request);
    // Scrolls as little as brings `place` into the window.
    void Reveal(core::PanePlace place);

    // The place a click at `point` of the client area means: the nearest character boundary
    // of the line under it. Above or below the lines shown: on the line there, within the
    // text.
    core::PanePlace PlaceAt(POINT point) const;
    // The top left of `place`'s cell in the client area; a place off screen is put just
    // outside it.
    POINT PointOf(core::PanePlace place) const;
    // Puts the caret at the document's caret.
    void PlaceCaret() const;

private:
    std::size_t LastFirstLine() const;
    std::size_t LastFirstCell() const;
    void ShowScrollBars();

    HWND window_ = nullptr;
    const core::PaneDocument& document_;
    CellSize cell_;
    int width_ = 0, height_ = 0;
    std::size_t firstLine_ = 0, firstCell_ = 0;
    bool refitting_ = false;
};

} // namespace vantrel::platform::win32

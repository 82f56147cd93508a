// The pane's peer: the text it holds and the window that shows it. The answers to the
// keyboard and the mouse are in pane_win32_input.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pane_document.hpp"
#include "platform/win32/controls_win32_peer.hpp"
#include "platform/win32/pane_win32_paint.hpp"
#include "platform/win32/pane_win32_view.hpp"

namespace vantrel::platform::win32 {

// The text is held once: indexed in the document while the pane is shown, and as it came
// while it is hidden, which costs nothing until the pane is shown.
class PanePeer final : public WindowPeer {
public:
    explicit PanePeer(TMemo& control);
    ~PanePeer() override;
    PanePeer(const PanePeer&) = delete;
    PanePeer& operator=(const PanePeer&) = delete;

    std::string Text() const override { return HeldTextRef(); }
    void SetText(const std::string& text) override;
    void TakeText(std::string&& text) override;
    void TakeDocument(core::PaneDocument&& document) override;
    void AppendText(std::string_view more) override;
    const std::string* HeldText() const override { return &HeldTextRef(); }
    core::LineStarts HeldLineStarts() const override {
        return indexed_ ? document_.LineStartsOfText() : core::LineStarts();
    }
    void SetLineColours(const std::vector<TTextColour>& colours) override;
    void Update() override;

    std::vector<PaneRow> Rows() const;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const std::string& HeldTextRef() const { return indexed_ ? document_.Text() : hiddenText_; }
    void Paint(HDC dc) const;
    void Redraw() const;
    // The text as WM_GETTEXT gives it: UTF-16, each line break as CR LF.
    LRESULT CopyWindowText(WPARAM room, LPARAM buffer) const;
    LRESULT AnswerPaneMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // pane_win32_input.cpp
    // A key going down; false for one the pane leaves to the system.
    bool PressKey(WPARAM key);
    // The caret to `place` (`extend`: the anchor stays), brought into view.
    void MoveCaret(core::PanePlace place, bool extend);
    // The caret `lines` up (below 0) or down, in the cell it was in when it began to move so.
    void MoveCaretByLines(long long lines, bool extend);
    void PressMouse(POINT point, bool extend);
    void DragTo(POINT point);
    void EndDrag();
    void DoubleClick(POINT point);
    void TurnWheel(int delta, bool horizontal);
    // `at` is where the mouse was on the screen, or -1 for the menu asked for from the
    // keyboard, which then opens at the caret.
    void ShowMenu(LPARAM at);
    void Copy() const;
    // Reports `line` to the control's handler; true when the handler took care of it.
    bool ChooseLine(std::size_t line);

    TMemo& memo_;
    UniqueFont font_;
    core::PaneDocument document_;
    std::string hiddenText_;
    bool indexed_ = true; // the document holds the text
    PaneLineColours colours_;
    PaneView view_;
    std::optional<SystemCaret> caret_;
    std::optional<std::size_t> goalCell_; // where moves up and down keep the caret
    bool dragging_ = false;
    std::optional<WindowTimer> dragTimer_; // scrolls while the mouse is dragged outside
    int wheel_ = 0, horizontalWheel_ = 0;  // turns of less than a notch so far
};

} // namespace vantrel::platform::win32

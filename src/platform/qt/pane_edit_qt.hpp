// The widget of a pane: a plain-text editor whose lines may be shown in colours, and which
// reports a line chosen by a double-click or Ctrl+Enter.
#pragma once

#include <QMenu>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

class PaneEdit : public QPlainTextEdit {
public:
    // Answers whether the chosen line (from 0) was taken care of; when not, the pane does
    // what it always does (a double-click selects a word).
    using LineChosen = std::function<bool(int line)>;

    explicit PaneEdit(QWidget* parent);

    void SetOnLineChosen(LineChosen onLineChosen) { onLineChosen_ = std::move(onLineChosen); }
    // Adds the pane's own entries to its context menu, after the standard ones.
    using MenuFiller = std::function<void(QMenu& menu)>;
    void SetMenuFiller(MenuFiller fill) { fillMenu_ = std::move(fill); }
    // Line i in colours[i]. Only the lines on screen are ever coloured, so a long list costs
    // nothing until it is scrolled through. Cleared by ClearLineColours, and by any edit of
    // the user's that adds or removes a line.
    void SetLineColours(std::vector<TTextColour> colours);
    void ClearLineColours();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // What a copy or a drag puts on the clipboard: the selected text, its line breaks "\n",
    // a byte that is not UTF-8 as U+FFFD.
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Colours the lines on screen, when they are not the ones coloured last.
    void ColourVisibleLines(bool force = false);

    LineChosen onLineChosen_;
    MenuFiller fillMenu_;
    std::vector<TTextColour> colours_;
    int colouredFirst_ = -1, colouredLast_ = -1;
};

} // namespace vantrel::platform::qt

// Where the lines of a pane's text lie in its rich edit control, whose text holds each line
// break as one CR: the runs of lines to colour, and the line a place in the text is on.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/forms.hpp"

namespace vantrel::platform::win32 {

// Lines shown in one colour: the control's characters from `start` up to `end`.
struct ColouredRun {
    std::size_t start = 0;
    std::size_t end = 0;
    TTextColour colour = TTextColour::Default;
    friend bool operator==(const ColouredRun&, const ColouredRun&) = default;
};

// The runs that show line i of `text` in colours[i], for the first `lineLimit` lines at most:
// neighbouring lines of one colour make one run, and lines in the default colour none. A run
// ends where its last line's text ends.
std::vector<ColouredRun> ColouredRuns(std::wstring_view text,
                                      const std::vector<TTextColour>& colours,
                                      std::size_t lineLimit);

// The line (from 0) of the character at `position` of `text`: the number of line breaks before
// it. A position past the end is on the last line.
int LineAt(std::wstring_view text, std::size_t position);

} // namespace vantrel::platform::win32

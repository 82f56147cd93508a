/*
 * Walks the text from CR to CR to turn line numbers into character ranges for colouring, and
 * counts CRs to turn a position back into a line number.
 */
#include "platform/win32/pane_win32_lines.hpp"

#include <algorithm>

namespace vantrel::platform::win32 {

std::vector<ColouredRun> ColouredRuns(std::wstring_view text,
                                      const std::vector<TTextColour>& colours,
                                      std::size_t lineLimit) {
    std::vector<ColouredRun> runs;
    const std::size_t lines = std::min(colours.size(), lineLimit);
    std::size_t start = 0;
    // After a final CR, start equals the text's size, so the empty last line still counts.
    for (std::size_t line = 0; line < lines && start <= text.size(); ++line) {
        const std::size_t found = text.find(L'\r', start);
        const std::size_t end = found == std::wstring_view::npos ? text.size() : found;
        const TTextColour colour = colours[line];
        if (colour != TTextColour::Default) {
            // The line just before must match too: colours A, Default, A give two runs, not one
            // across the gap.
            if (!runs.empty() && runs.back().colour == colour && line > 0 &&
                colours[line - 1] == colour)
                runs.back().end = end;
            else
                runs.push_back({start, end, colour});
        }
        if (found == std::wstring_view::npos)
            break;
        start = found + 1;
    }
    return runs;
}

int LineAt(std::wstring_view text, std::size_t position) {
    const std::wstring_view before = text.substr(0, std::min(position, text.size()));
    return static_cast<int>(std::count(before.begin(), before.end(), L'\r'));
}

} // namespace vantrel::platform::win32

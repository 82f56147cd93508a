// Going over the lines of a text, with the index of where they begin that a pane keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel::core {

// Where each line of a text begins, as a pane's document indexes its text while it comes in
// (see PaneDocument::LineStartsOfText): a line of megabytes need not be read again to find its end.
using LineStarts = std::span<const std::uint32_t>;

// Calls `visit(line)` for each line of `text` in turn, without its "\n" (a text that ends in
// "\n" has no empty line after it; an empty text has no line), until `visit` returns false.
// `starts` is the text's index (see LineStarts); empty, the line breaks are looked for.
template <typename Visit> void ForEachLine(std::string_view text, LineStarts starts, Visit visit) {
    if (starts.empty()) {
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            if (!visit(text.substr(start, stop - start)))
                return;
            start = stop + 1;
        }
        return;
    }
    for (std::size_t line = 0; line < starts.size() && starts[line] < text.size(); ++line) {
        const std::size_t start = starts[line];
        const std::size_t stop = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
        if (!visit(text.substr(start, stop - start)))
            return;
    }
}

} // namespace vantrel::core

// A pane's document made from a child's output as it comes, piece by piece: the text and its
// index are ready when the child ends, instead of being made of the whole output then.
#pragma once

#include <string>
#include <string_view>

#include "core/pane_document.hpp"

namespace vantrel::core {

class PaneTextBuilder {
public:
    // Appends the pane's text for the next `bytes` of the output, as IntoPaneText makes it of
    // the whole: a CR LF cut between two pieces is one line break.
    void Add(std::string_view bytes);
    // The document made so far; the builder starts again empty.
    PaneDocument Take();
    // The output's bytes added since the last Take.
    std::size_t BytesAdded() const { return added_; }

private:
    PaneDocument document_;
    std::string converted_; // a piece with a zero byte or a CR, as the pane shows it
    bool afterCr_ = false;  // the last piece ended in a CR
    std::size_t added_ = 0;
};

} // namespace vantrel::core

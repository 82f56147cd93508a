#include "core/pane_text_builder.hpp"

#include <cstring>
#include <utility>

#include "core/pane_text.hpp"

namespace vantrel::core {

void PaneTextBuilder::Add(std::string_view bytes) {
    if (bytes.empty())
        return;
    added_ += bytes.size();
    // The LF of a CR LF whose CR ended the last piece: that CR is the line break already.
    if (std::exchange(afterCr_, false) && bytes.front() == '\n') {
        bytes.remove_prefix(1);
        if (bytes.empty())
            return;
    }
    afterCr_ = bytes.back() == '\r';
    if (std::memchr(bytes.data(), '\0', bytes.size()) == nullptr &&
        std::memchr(bytes.data(), '\r', bytes.size()) == nullptr) {
        document_.Append(bytes);
        return;
    }
    converted_.assign(bytes);
    converted_ = IntoPaneText(std::move(converted_));
    document_.Append(converted_);
}

PaneDocument PaneTextBuilder::Take() {
    afterCr_ = false;
    added_ = 0;
    std::string().swap(converted_);
    return std::exchange(document_, PaneDocument());
}

} // namespace vantrel::core

// Programs on Linux write UTF-8: the bytes are the text.
#include "platform/child_output_text.hpp"

namespace vantrel::platform {

std::string TextOfChildOutput(std::string_view bytes) {
    return std::string(bytes);
}

std::size_t MostTextOfChildOutput(std::string_view bytes) {
    return bytes.size();
}

bool ChildOutputIsItsText() {
    return true;
}

} // namespace vantrel::platform

// The clipboard without a desktop: the text is recorded for the tests.
#include "platform/clipboard.hpp"
#include "platform/headless/headless.hpp"

namespace vantrel::platform {

void CopyTextToClipboard(const std::string& utf8Text) {
    headless::GetState().clipboard = utf8Text;
}

} // namespace vantrel::platform

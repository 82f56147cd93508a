// Opening a page without a desktop: the address is recorded for the tests.
#include "platform/headless/headless.hpp"
#include "platform/shell.hpp"

namespace vantrel::platform {

void OpenDocument(const TForm*, const std::string& address) {
    headless::GetState().openedDocuments.push_back(address);
}

void OpenFile(const TForm*, const std::string& path) {
    headless::GetState().openedDocuments.push_back(path);
}

} // namespace vantrel::platform

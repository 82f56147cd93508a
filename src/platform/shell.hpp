// Handing a document or web address to the user's desktop to open.
#pragma once

#include <string>

class TForm;

namespace vantrel::platform {

// Asks the desktop to open `address` with the user's handler for it (owner: the window the
// desktop may put its own messages over). Any failure is the desktop's to report.
void OpenDocument(const TForm* owner, const std::string& address);

} // namespace vantrel::platform

// Handing a document or web address to the user's desktop to open.
#pragma once

#include <string>

class TForm;

namespace vantrel::platform {

// Asks the desktop to open `address` with the user's handler for it (owner: the window the
// desktop may put its own messages over). Any failure is the desktop's to report.
void OpenDocument(const TForm* owner, const std::string& address);

// Asks the desktop to open the file at the absolute path `path` with the user's handler for
// it: the file of that exact name, never an address its name might read as.
void OpenFile(const TForm* owner, const std::string& path);

} // namespace vantrel::platform

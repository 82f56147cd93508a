// The system's clipboard.
#pragma once

#include <string>

namespace vantrel::platform {

// Puts `utf8Text` on the clipboard as text, in place of what it held ("\n" breaks its lines;
// on Windows they go as CR LF). Raises vantrel::Exception when the system refuses.
void CopyTextToClipboard(const std::string& utf8Text);

} // namespace vantrel::platform

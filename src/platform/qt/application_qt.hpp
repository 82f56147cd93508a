// The program's one Qt application object. It is made when the program first needs it and
// goes when the program's last window has gone, while the program still runs: among the
// static objects at exit, Qt's own ones may already be gone.
#pragma once

namespace vantrel::platform::qt {

// Makes the application object, with the program's font, unless it exists.
void EnsureApplication();

// Lets the application object go; the next need makes a new one.
void ReleaseApplication();

} // namespace vantrel::platform::qt

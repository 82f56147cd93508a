// The program's one Qt application object. It is made when the program first needs it and
// goes when the program's last window has gone, while the program still runs: among the
// static objects at exit, Qt's own ones may already be gone.
#pragma once

class QSize;
class QWidget;

namespace vantrel::platform::qt {

// Makes the application object, with the program's font, unless it exists.
void EnsureApplication();

// Lets the application object go; the next need makes a new one.
void ReleaseApplication();

// Moves the top-level `window`, `outer` large with its frame, into the middle of the primary
// display.
void CentreOnPrimaryScreen(QWidget& window, const QSize& outer);

} // namespace vantrel::platform::qt

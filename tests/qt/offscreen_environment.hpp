// The environment of the Qt window tests, set before the application object exists: no display
// is needed, and whatever the window's handlers write into the home folder lands in a folder
// of the test program's own.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>

namespace vantrel::testing {

inline const bool kOffscreenEnvironmentReady = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QTemporaryDir home;
    const QByteArray path = home.path().toUtf8();
    setenv("HOME", path.constData(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
    return true;
}();

} // namespace vantrel::testing

/*
 * Climbs a path one parent at a time until Qt finds an existing directory.
 */
#include "platform/qt/shown_folder_qt.hpp"

#include <QFileInfo>

namespace vantrel::platform::qt {

QString NearestShownFolder(QString folder) {
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        // The root is its own parent, so the climb ends here.
        if (above == folder)
            break;
        folder = above;
    }
    return folder;
}

} // namespace vantrel::platform::qt

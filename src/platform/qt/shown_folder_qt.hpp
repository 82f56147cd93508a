// The folder a file or folder dialog starts in.
#pragma once

#include <QString>

namespace vantrel::platform::qt {

// `folder` or the nearest folder above it that a dialog can show. Qt lists no folder whose
// name is not UTF-8, nor one that is gone.
QString NearestShownFolder(QString folder);

} // namespace vantrel::platform::qt

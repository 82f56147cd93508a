// The program's own pictures, read from its resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace vantrel::platform::qt {

// The resource ":/<name>" as a bitmap (.bmp) or PNG file, else as it stands; nothing when there
// is none. The two named formats are read by Qt's own readers: a picture whose format Qt must
// find out makes it load every image plugin it has, which costs milliseconds at start-up.
QPixmap LoadPicture(const std::string& name);

// The program's icon `name` in every size it carries (:/icons/hicolor/<n>x<n>/apps/<name>.png).
QIcon LoadIcon(const std::string& name);

} // namespace vantrel::platform::qt

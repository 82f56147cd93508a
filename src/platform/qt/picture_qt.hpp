// The program's own pictures, read from its resources.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>
#include <vector>

namespace vantrel::platform::qt {

// The resource ":/<name>" as a bitmap (.bmp) or PNG file, else as it stands; nothing when there
// is none. The two named formats are read by Qt's own readers: a picture whose format Qt must
// find out makes it load every image plugin it has, which costs milliseconds at start-up.
QPixmap LoadPicture(const std::string& name);

// The pictures of the program's icon `name`, one for every size it carries
// (:/icons/hicolor/<n>x<n>/apps/<name>.png). Safe on any thread.
std::vector<QImage> ReadIconPictures(const std::string& name);

// An icon of those pictures; on the window's thread only.
QIcon IconOf(const std::vector<QImage>& pictures);

} // namespace vantrel::platform::qt

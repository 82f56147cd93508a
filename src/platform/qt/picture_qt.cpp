#include "platform/qt/picture_qt.hpp"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {

namespace {

// The file at `path` read as `format` only.
QImage ReadAs(const QString& path, const char* format) {
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QPixmap LoadPicture(const std::string& name) {
    if (name.empty())
        return {};
    const QString path = ":/" + ToQt(name);
    for (const char* format : {"bmp", "png"}) {
        const QImage picture = ReadAs(path + "." + format, format);
        if (!picture.isNull())
            return QPixmap::fromImage(picture);
    }
    return QPixmap(path);
}

QIcon LoadIcon(const std::string& name) {
    QIcon icon;
    const QDir sizes(":/icons/hicolor");
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        const QImage picture = ReadAs(sizes.filePath(size) + "/apps/" + ToQt(name) + ".png", "png");
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace vantrel::platform::qt

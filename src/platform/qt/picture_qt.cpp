/*
 * Reads pictures from the resources, each in a format named beforehand where possible. An icon
 * takes two steps: its images can be decoded on another thread, but its pixmaps must wait for the
 * window's.
 */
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
    // Content in another format then fails to read and gives a null image, as a missing file does.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QPixmap LoadPicture(const std::string& name) {
    if (name.empty())
        return {};
    const QString path = ":/" + ToQt(name);
    // For "logo" this tries :/logo.bmp, then :/logo.png, and last :/logo itself, with its format
    // detected.
    for (const char* format : {"bmp", "png"}) {
        const QImage picture = ReadAs(path + "." + format, format);
        if (!picture.isNull())
            return QPixmap::fromImage(picture);
    }
    return QPixmap(path);
}

std::vector<QImage> ReadIconPictures(const std::string& name) {
    std::vector<QImage> pictures;
    const QDir sizes(":/icons/hicolor");
    for (const QString& size : sizes.entryList(QDir::Dirs)) {
        QImage picture = ReadAs(sizes.filePath(size) + "/apps/" + ToQt(name) + ".png", "png");
        if (!picture.isNull())
            pictures.push_back(std::move(picture));
    }
    return pictures;
}

QIcon IconOf(const std::vector<QImage>& pictures) {
    QIcon icon;
    for (const QImage& picture : pictures)
        icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

} // namespace vantrel::platform::qt

#include "platform/qt/file_drop_qt.hpp"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vantrel::platform::qt {

std::vector<std::string> DroppedFiles(const QMimeData& data) {
    std::vector<std::string> files;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        // The path as the URL encodes it, decoded to bytes: a name that is not UTF-8 keeps
        // its own bytes.
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
        if (!path.isEmpty())
            files.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
    return files;
}

FileDropFilter::FileDropFilter(TForm& form, QWidget& window)
    : QObject(&window), form_(form), window_(window) {
    // The window takes drops where no widget does; the filter takes them from the widgets
    // that would (the boxes would paste the file's name).
    window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_ || !form_.OnDropFiles)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const std::vector<std::string> files = DroppedFiles(*drop->mimeData());
    if (files.empty())
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        form_.OnDropFiles(&form_, files);
    }
    return true;
}

} // namespace vantrel::platform::qt

#include "platform/shell.hpp"

#include <QDesktopServices>
#include <QUrl>

#include "core/file_url.hpp"
#include "platform/qt/application_qt.hpp"

namespace vantrel::platform {

void OpenDocument(const TForm* /*owner*/, const std::string& address) {
    qt::EnsureApplication();
    const QString text = QString::fromStdString(address);
    QUrl url(text, QUrl::TolerantMode);
    if (url.isRelative())
        url = QUrl::fromLocalFile(text);
    // The desktop reports its own failures; the program says nothing of them.
    QDesktopServices::openUrl(url);
}

void OpenFile(const TForm* /*owner*/, const std::string& path) {
    qt::EnsureApplication();
    // Made from the name's bytes: a name that is not UTF-8 keeps each of its bytes.
    const std::string url = core::FileUrl(path);
    QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
}

} // namespace vantrel::platform

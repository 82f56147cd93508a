#include "platform/shell.hpp"

#include <QDesktopServices>
#include <QUrl>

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

} // namespace vantrel::platform

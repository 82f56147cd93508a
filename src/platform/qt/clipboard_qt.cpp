#include "platform/clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/application_qt.hpp"

namespace vantrel::platform {

void CopyTextToClipboard(const std::string& utf8Text) {
    qt::EnsureApplication();
    // Other programs read the clipboard: bytes that are not UTF-8 go as replacement
    // characters, not as the private characters that carry them inside the program's widgets.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())),
        QClipboard::Clipboard);
}

} // namespace vantrel::platform

#include "platform/qt/text_qt.hpp"

#include "core/byte_escape.hpp"

namespace vantrel::platform::qt {

QString ToQt(std::string_view text) {
    const std::string escaped = core::EscapeBytesAsText(text);
    return QString::fromUtf8(escaped.data(), static_cast<qsizetype>(escaped.size()));
}

// Qt keeps file names as UTF-8 on Linux (QFile::encodeName is toUtf8 there): a path from a
// dialog comes back the same way as any other text.
std::string FromQt(const QString& text) {
    return core::BytesFromEscapedText(text.toStdString());
}

QString ForOtherPrograms(QString text) {
    for (QChar& c : text) {
        if (c.unicode() >= core::kFirstByteCharacter && c.unicode() <= core::kLastByteCharacter)
            c = QChar(0xFFFD);
    }
    return text;
}

} // namespace vantrel::platform::qt

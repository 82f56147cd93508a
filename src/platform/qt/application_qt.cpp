#include "platform/qt/application_qt.hpp"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <fontconfig/fontconfig.h>
#include <thread>

#include "core/centring.hpp"

namespace vantrel::platform::qt {
namespace {

QApplication* application = nullptr;

bool NamesGothicFace(const QString& family) {
    return family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
           family.contains(QStringLiteral("ゴシック")) ||
           family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive);
}

// A proportional Japanese Gothic face: the window's designed one where it is installed, else
// the one that comes with Debian, else the first proportional Gothic face that writes
// Japanese, else any face that does. Only installed faces count: asking for one by name would
// also try the system's substitutes for a missing face, which costs a millisecond at start-up.
QString InterfaceFontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")})
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    QString proportional;
    for (const QString& family : japanese) {
        if (QFontDatabase::isFixedPitch(family))
            continue;
        if (NamesGothicFace(family))
            return family;
        if (proportional.isEmpty())
            proportional = family;
    }
    if (proportional.isEmpty() && !japanese.isEmpty())
        return japanese.first();
    return proportional;
}

} // namespace

void EnsureApplication() {
    if (application != nullptr)
        return;
    // The program's arguments are its own: none of them reaches Qt.
    static int argc = 1;
    static char name[] = "vantrel";
    static char* argv[] = {name, nullptr};
    // Every window with text needs fontconfig's set-up, which reads its whole configuration
    // (milliseconds of work); it is done beside the application's own start rather than after.
    std::thread fontSetUp([] { FcInit(); });
    application = new QApplication(argc, argv);
    fontSetUp.join();
    // The program ends when its main form says so, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QFont font = QApplication::font();
    const QString family = InterfaceFontFamily();
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPixelSize(12);
    QApplication::setFont(font);
}

void ReleaseApplication() {
    delete application;
    application = nullptr;
}

void CentreOnPrimaryScreen(QWidget& window, const QSize& outer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const core::Origin origin =
        core::CentredOrigin({area.width(), area.height()}, {outer.width(), outer.height()});
    window.move(area.left() + origin.left, area.top() + origin.top);
}

} // namespace vantrel::platform::qt

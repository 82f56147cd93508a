// The application and its message loop on Qt Widgets.
#include "platform/toolkit.hpp"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>
#include <memory>

#include "platform/qt/application_qt.hpp"
#include "platform/qt/control_peers_qt.hpp"
#include "platform/qt/tab_order_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::platform::toolkit {
namespace {

// Set when the application was told to end before its loop ran; the loop then returns at once.
bool quitRequested = false;
bool loopRunning = false;

// The window's outer size: the frame is the designed one, whatever the window system adds.
QSize OuterSize(const QWidget& window, const TForm& form) {
    const bool hasFrameSize = form.ClientWidth > 0 && form.ClientHeight > 0;
    const QSize frame = hasFrameSize
                            ? QSize(form.Width - form.ClientWidth, form.Height - form.ClientHeight)
                            : QSize(0, 0);
    return window.size() + frame;
}

} // namespace

void InitializeApplication() {
    qt::EnsureApplication();
    quitRequested = false;
}

std::unique_ptr<ControlPeer> CreatePeer(TControl& control) {
    qt::EnsureApplication();
    std::unique_ptr<ControlPeer> peer = qt::MakeWidgetPeer(control);
    qt::ApplyTabOrder(qt::RootOf(control));
    return peer;
}

void RunMessageLoop(TForm& mainForm) {
    if (quitRequested) {
        quitRequested = false;
        return;
    }
    QWidget* window = qt::WidgetOf(&mainForm);
    if (window == nullptr)
        return;
    qt::CentreOnPrimaryScreen(*window, OuterSize(*window, mainForm));
    window->show();
    window->activateWindow();
    if (TControl* first = qt::FirstTabStop(mainForm))
        first->SetFocus();
    loopRunning = true;
    QApplication::exec();
    loopRunning = false;
    quitRequested = false;
}

void QuitMessageLoop() {
    quitRequested = true;
    // Only a running loop is told: outside it, exit() would make every later modal box
    // return at once. And not quit(): that asks every window to close first, and a form's
    // window answers a close request by running its close path, the one that got us here.
    if (loopRunning)
        QCoreApplication::exit(0);
}

void ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostToMessageLoop(GatedHandler<> handler) {
    qt::EnsureApplication();
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(handler),
                              Qt::QueuedConnection);
}

} // namespace vantrel::platform::toolkit

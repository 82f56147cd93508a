// The modal boxes: the plain message box and the message dialog with its own buttons.
#include <QMessageBox>
#include <QPushButton>

#include "core/texts.hpp"
#include "platform/qt/application_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "platform/toolkit.hpp"

namespace vantrel::platform::toolkit {
namespace {

constexpr unsigned kIconMask = 0xF0;

// A box that stands in the middle of the primary display, whatever window is active.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        qt::CentreOnPrimaryScreen(*this, frameGeometry().size());
    }
};

} // namespace

// The program's boxes carry one button, OK, and the error icon or none.
int ShowMessageBox(const TForm* owner, const std::string& text, const std::string& caption,
                   unsigned flags) {
    qt::EnsureApplication();
    const QMessageBox::Icon icon =
        (flags & kIconMask) == MB_ICONERROR ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, qt::VisibleWindowOf(owner));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return mrOk;
}

// The question, with the question icon and the buttons Yes, the default, and No, which Escape
// and closing the box answer.
int ShowMessageDialog(const std::string& message, TMsgDlgType /*type*/, unsigned /*buttons*/) {
    qt::EnsureApplication();
    ScreenCentredBox box;
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QString::fromUtf8(texts::kConfirmCaption));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));
    QPushButton* yes = box.addButton(QString::fromUtf8(texts::kYesButton), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QString::fromUtf8(texts::kNoButton), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? mrYes : mrNo;
}

} // namespace vantrel::platform::toolkit

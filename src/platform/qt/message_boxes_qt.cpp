// The modal boxes: the plain message box and the message dialog with its own buttons.
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

#include "core/texts.hpp"
#include "platform/qt/application_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "platform/toolkit.hpp"

namespace vantrel::platform::toolkit {
namespace {

constexpr int kIdOk = 1;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconWarning = 0x30;
constexpr unsigned kIconInformation = 0x40;

QMessageBox::Icon IconOfFlags(unsigned flags) {
    switch (flags & kIconMask) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case kIconQuestion:
        return QMessageBox::Question;
    case kIconWarning:
        return QMessageBox::Warning;
    case kIconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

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

struct DialogButton {
    TMsgDlgBtn button;
    const char* text;
    QMessageBox::ButtonRole role;
    int result;
};

const DialogButton kDialogButtons[] = {
    {mbYes, texts::kYesButton, QMessageBox::YesRole, mrYes},
    {mbNo, texts::kNoButton, QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "キャンセル", QMessageBox::RejectRole, mrCancel},
};

struct DialogLook {
    const char* caption;
    QMessageBox::Icon icon;
};

DialogLook LookOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return {"警告", QMessageBox::Warning};
    case mtError:
        return {"エラー", QMessageBox::Critical};
    case mtInformation:
        return {"情報", QMessageBox::Information};
    case mtConfirmation:
        break;
    }
    return {texts::kConfirmCaption, QMessageBox::Question};
}

// OK, else Yes, else the first button is the default; Cancel, else No, else OK answers
// Escape and the closing of the dialog.
TMsgDlgBtn DefaultButton(unsigned buttons) {
    for (TMsgDlgBtn button : {mbOK, mbYes})
        if (buttons & button)
            return button;
    for (const DialogButton& candidate : kDialogButtons)
        if (buttons & candidate.button)
            return candidate.button;
    return mbOK;
}

TMsgDlgBtn EscapeButton(unsigned buttons) {
    for (TMsgDlgBtn button : {mbCancel, mbNo, mbOK})
        if (buttons & button)
            return button;
    return DefaultButton(buttons);
}

} // namespace

// The program's boxes carry one button, OK: only the icon is taken from the flags.
int ShowMessageBox(const TForm* owner, const std::string& text, const std::string& caption,
                   unsigned flags) {
    qt::EnsureApplication();
    QMessageBox box(IconOfFlags(flags), QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, qt::VisibleWindowOf(owner));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return kIdOk;
}

int ShowMessageDialog(const std::string& message, TMsgDlgType type, unsigned buttons) {
    qt::EnsureApplication();
    const DialogLook look = LookOf(type);
    ScreenCentredBox box;
    box.setIcon(look.icon);
    box.setWindowTitle(QString::fromUtf8(look.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(message));

    if ((buttons & (mbYes | mbNo | mbOK | mbCancel)) == 0)
        buttons = mbOK;
    const TMsgDlgBtn defaultButton = DefaultButton(buttons);
    const TMsgDlgBtn escapeButton = EscapeButton(buttons);
    std::vector<std::pair<QPushButton*, int>> results;
    int escapeResult = mrCancel;
    for (const DialogButton& spec : kDialogButtons) {
        if (!(buttons & spec.button))
            continue;
        QPushButton* button = box.addButton(QString::fromUtf8(spec.text), spec.role);
        results.emplace_back(button, spec.result);
        if (spec.button == defaultButton)
            box.setDefaultButton(button);
        if (spec.button == escapeButton) {
            box.setEscapeButton(button);
            escapeResult = spec.result;
        }
    }
    box.exec();
    for (const auto& [button, result] : results)
        if (box.clickedButton() == button)
            return result;
    return escapeResult;
}

} // namespace vantrel::platform::toolkit

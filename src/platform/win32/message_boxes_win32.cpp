// The modal boxes: the plain message box and the message dialog with the program's own
// captions.
#include "core/texts.hpp"
#include "platform/toolkit.hpp"
#include "platform/win32/message_boxes_win32_look.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::platform::toolkit {
namespace {

using win32::WideFromUtf8;

struct DialogLook {
    const char* caption;
    UINT icon;
};

DialogLook LookOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return {"警告", MB_ICONWARNING};
    case mtError:
        return {"エラー", MB_ICONERROR};
    case mtInformation:
        return {"情報", MB_ICONINFORMATION};
    case mtConfirmation:
        break;
    }
    return {texts::kConfirmCaption, MB_ICONQUESTION};
}

// The system's set of buttons that the asked ones make; the first button is the default.
UINT ButtonSetOf(unsigned buttons) {
    const bool yesNo = (buttons & (mbYes | mbNo)) != 0;
    const bool cancel = (buttons & mbCancel) != 0;
    if (yesNo)
        return cancel ? MB_YESNOCANCEL : MB_YESNO;
    return cancel ? MB_OKCANCEL : MB_OK;
}

// A box without an owner of the program's holds every window of the program until answered.
UINT Modality(HWND owner) {
    return owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
}

} // namespace

int ShowMessageBox(const TForm* owner, const std::string& text, const std::string& caption,
                   unsigned flags) {
    const HWND ownerWindow = win32::VisibleWindowOf(owner);
    return ::MessageBoxW(ownerWindow, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
                         flags | Modality(ownerWindow));
}

// Yes and No are captioned "はい(&Y)" and "いいえ(&N)" whatever the system's language; when
// there is No but no Cancel, Escape and the close box answer No.
int ShowMessageDialog(const std::string& message, TMsgDlgType type, unsigned buttons) {
    const DialogLook look = LookOf(type);
    const UINT buttonSet = ButtonSetOf(buttons);
    win32::BoxLook boxLook;
    boxLook.buttonCaptions = {{IDYES, WideFromUtf8(texts::kYesButton)},
                              {IDNO, WideFromUtf8(texts::kNoButton)},
                              {IDOK, L"OK"},
                              {IDCANCEL, L"キャンセル"}};
    if (buttonSet == MB_YESNO)
        boxLook.escapeButton = IDNO;
    const HWND owner = win32::VisibleWindowOf(Application->MainForm);
    // The answers are the system's button identifiers, which the modal results equal.
    return win32::ShowMessageBoxWithLook(owner, WideFromUtf8(message), WideFromUtf8(look.caption),
                                         buttonSet | look.icon | Modality(owner), boxLook);
}

} // namespace vantrel::platform::toolkit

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

// The question, with the question icon and the buttons Yes, the default, and No, in the
// program's captions whatever the system's language; Escape and the close box answer No.
int ShowMessageDialog(const std::string& message, TMsgDlgType /*type*/, unsigned /*buttons*/) {
    win32::BoxLook look;
    look.buttonCaptions = {{IDYES, WideFromUtf8(texts::kYesButton)},
                           {IDNO, WideFromUtf8(texts::kNoButton)}};
    look.escapeButton = IDNO;
    const HWND owner = win32::VisibleWindowOf(Application->MainForm);
    // The answers are the system's button identifiers, which the modal results equal.
    return win32::ShowMessageBoxWithLook(owner, WideFromUtf8(message),
                                         WideFromUtf8(texts::kConfirmCaption),
                                         MB_YESNO | MB_ICONQUESTION | Modality(owner), look);
}

} // namespace vantrel::platform::toolkit

#include "ToolUnit.hpp"

#include "platform/forms.hpp"

bool ConfirmYesNo(const std::string& Message) {
    return MessageDlg(Message, mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

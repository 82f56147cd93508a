// The folder dialog of the window classes: a file of its own, so that a program that shows
// none needs no toolkit's dialog to link.
#include "platform/forms.hpp"
#include "platform/toolkit.hpp"

bool TFolderDialog::Execute(const TForm* owner) {
    const TApplication::TBoxShowing showing(*Application);
    return vantrel::platform::toolkit::ExecuteFolderDialog(owner, *this);
}

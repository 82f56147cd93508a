// ToolUnit also holds the Yes/No question, which the settings tests never ask. This stands in
// for the window classes' message dialog so that the settings routines link without a
// toolkit; reaching it is a fault.
#include "platform/forms.hpp"

#include <cstdlib>

int MessageDlg(const std::string& /*message*/, TMsgDlgType /*type*/, unsigned /*buttons*/,
               int /*helpContext*/) {
    std::abort();
}

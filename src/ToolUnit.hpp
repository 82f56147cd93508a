// Small routines the main window uses: the Yes/No question.
#pragma once

#include <string>

// Asks `Message` with Yes and No; true exactly when the user answers Yes.
bool ConfirmYesNo(const std::string& Message);

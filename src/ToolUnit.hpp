// Small routines the main window uses: the Yes/No question and the four settings routines.
#pragma once

#include <string>

// Asks `Message` with Yes and No; true exactly when the user answers Yes.
bool ConfirmYesNo(const std::string& Message);

// The settings routines. Each takes the settings file's path without its extension and adds
// ".ini"; each call opens the file anew and keeps nothing of it afterwards.

// The text of `Key` in `Section`, or `Default` when the file, the section or the key is
// absent. A present key with an empty value gives "". At most 2047 bytes come back.
std::string ReadIniString(const std::string& BasePath, const std::string& Section,
                          const std::string& Key, const std::string& Default);

// The text of `Key` as the file holds it, quotes and all (a command whose program path is
// quoted); otherwise as ReadIniString, with at most 32,767 bytes.
std::string ReadIniCommand(const std::string& BasePath, const std::string& Section,
                           const std::string& Key, const std::string& Default);

// The key's value read as an integer (see core::ParseInteger): false for zero, true for any
// other integer; `Default` when the key is absent or its value is not an integer.
bool ReadIniBool(const std::string& BasePath, const std::string& Section, const std::string& Key,
                 bool Default);

// Stores `Value` as the key's value, creating the file, the section and the key as needed.
// Raises vantrel::Exception "<full path of the file> に書き込めません" when it cannot.
void WriteIniString(const std::string& BasePath, const std::string& Section, const std::string& Key,
                    const std::string& Value);

// Stores "1" for true and "0" for false, as WriteIniString does.
void WriteIniBool(const std::string& BasePath, const std::string& Section, const std::string& Key,
                  bool Value);

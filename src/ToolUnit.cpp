/*
 * Wraps the message box and the settings file for the main window in plain functions. Each
 * settings call builds its own TIniFile from the base path, so no state is shared between calls.
 * The boolean routines go through the string ones, and so share their file handling and, when
 * writing, their exception.
 */
#include "ToolUnit.hpp"

#include "core/exceptions.hpp"
#include "core/integer_text.hpp"
#include "core/text_format.hpp"
#include "core/texts.hpp"
#include "platform/forms.hpp"
#include "platform/ini_file.hpp"

namespace {

// The extension is appended, never swapped: "tool.v2" gives "tool.v2.ini".
std::string IniFileName(const std::string& BasePath) {
    return BasePath + ".ini";
}

} // namespace

bool ConfirmYesNo(const std::string& Message) {
    // Any result other than mrYes counts as a No.
    return MessageDlg(Message, mtConfirmation, mbYes | mbNo, 0) == mrYes;
}

std::string ReadIniString(const std::string& BasePath, const std::string& Section,
                          const std::string& Key, const std::string& Default) {
    const TIniFile IniFile(IniFileName(BasePath));
    return IniFile.ReadString(Section, Key, Default);
}

std::string ReadIniCommand(const std::string& BasePath, const std::string& Section,
                           const std::string& Key, const std::string& Default) {
    const TIniFile IniFile(IniFileName(BasePath));
    return IniFile.ReadStoredString(Section, Key, Default);
}

bool ReadIniBool(const std::string& BasePath, const std::string& Section, const std::string& Key,
                 bool Default) {
    // The empty default is no integer, so a missing key and an unreadable value both end at
    // Default: "2" gives true, "0x0" false, "yes" Default.
    const auto Value = vantrel::core::ParseInteger(ReadIniString(BasePath, Section, Key, ""));
    return Value ? *Value != 0 : Default;
}

void WriteIniString(const std::string& BasePath, const std::string& Section, const std::string& Key,
                    const std::string& Value) {
    const TIniFile IniFile(IniFileName(BasePath));
    // WriteString reports failure by its result; it becomes an exception here, so callers that
    // must go on after a failed write have to catch it.
    if (!IniFile.WriteString(Section, Key, Value)) {
        throw vantrel::Exception(
            vantrel::core::FillPlaceholder(vantrel::texts::kCannotWriteFormat, IniFile.FileName()));
    }
}

void WriteIniBool(const std::string& BasePath, const std::string& Section, const std::string& Key,
                  bool Value) {
    WriteIniString(BasePath, Section, Key, Value ? "1" : "0");
}

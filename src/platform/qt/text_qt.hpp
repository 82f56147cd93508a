// The program's texts in Qt's widgets and dialogs, and back.
//
// The program holds UTF-8, but some of its texts are bytes that need not be UTF-8: a file name
// on Linux, and what a child writes about it. They reach Qt with every byte that is not UTF-8
// escaped as a private use character, and come back from Qt as those bytes again, so that a
// path shown in a box and read back (or chosen again in the Open dialog) names the same file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vantrel::platform::qt {

// `text` for a widget or dialog.
QString ToQt(std::string_view text);

// What a widget or dialog holds, as the program's text: the bytes `ToQt` was given.
std::string FromQt(const QString& text);

// `text` from a widget, for other programs (the clipboard): each byte that is not UTF-8 as
// U+FFFD REPLACEMENT CHARACTER, as other programs show such a byte, instead of the private
// use character that stands for it here and means nothing elsewhere.
QString ForOtherPrograms(QString text);

} // namespace vantrel::platform::qt

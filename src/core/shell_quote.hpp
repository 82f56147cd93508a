// A check's command line written out so that, pasted into a terminal, it runs the same check
// from the same folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// `word` in POSIX single quotes: every byte stands for itself, a "'" is written '\''.
// Any byte but NUL (which no argument can hold) is represented, newlines and non-UTF-8
// bytes included.
std::string PosixShellWord(std::string_view word);

// "cd '<folder>' && '<arguments[0]>' '<arguments[1]>' ..." for sh and its kin, each word
// quoted by PosixShellWord. A folder or program beginning with "-" is written "./-..." so
// that cd and the shell do not read it as an option.
std::string PosixShellLine(std::string_view folder, const std::vector<std::string>& arguments);

// `argument` quoted for the C runtime's splitting of a Windows command line and then for
// cmd.exe: in double quotes with backslashes doubled before a quote and each quote written
// \" (as QuotedCommandLine does), then every character cmd reads specially (the quotes
// themselves, % ! ^ & | < > ( )) preceded by "^", so that cmd hands the program the text
// unchanged whatever its quotes do to cmd's own quote state. "^%" keeps "%NAME%" from being
// expanded on cmd's interactive command line, unless a variable whose name ends in "^" is
// defined; in a batch file a "%" would have to be doubled instead. Nothing for an argument
// holding a line break or NUL: cmd ends its command at a line break, and no quoting carries
// one.
std::optional<std::string> CmdArgument(std::string_view argument);

// "cd /d "<folder>" && "<arguments[0]>" <CmdArgument of the rest>" for cmd.exe; for a folder
// of a share ("\\server\share\..."), which cmd cannot make its current folder, "pushd" in
// place of "cd /d" (it lends the share a drive letter for the rest of the line). The folder
// and the program are file names, which on Windows hold no '"' and no line break; inside
// quotes cmd reads & | < > ^ ( ) as they stand, but it expands "%NAME%" there, so a folder or
// program holding "%" (or '"', a line break, NUL) is refused too. Nothing when any word
// cannot be written.
std::optional<std::string> CmdLine(std::string_view folder,
                                   const std::vector<std::string>& arguments);

} // namespace vantrel::core

// The interpreter's standard error, taken apart into its messages: which lines belong to each,
// what each one is, and the place in a file it names.
#pragma once

#include "core/perl_diagnostics.hpp"
#include "core/text_lines.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// A line of a file that a message names.
struct SourceLocation {
    std::string file;
    int line = 0;
    friend bool operator==(const SourceLocation&, const SourceLocation&) = default;
};

// Whether a file named in a message exists (a name relative to the folder the check ran in).
using FileTest = std::function<bool(std::string_view)>;

// Where perl's location part of a message line starts, and the file and line it names.
struct LocationPart {
    std::size_t start = 0;            // index of the " at " that begins it
    std::optional<SourceLocation> at; // none when the place is not a file ("(eval 1)", "-e",
                                      // "-") or N does not fit an int
};

// The location part perl puts at the end of a message line:
//   " at FILE line N."                         " at FILE line N, near "TEXT"
//   " at FILE line N, at EOF"                  " at FILE line N, at end of line"
//   " at FILE line N, <HANDLE> line M."        " at FILE line N, <HANDLE> chunk M."
// FILE may hold blanks. The first " line N" followed by one of those endings is taken (a
// "near" text may hold anything after it). When the text before it ends in " at " +
// `scriptPath`, that is FILE; otherwise FILE starts after the last " at " before it, unless
// `exists` is given and a longer reading (after an earlier " at ") names a file that exists:
// then the longest such. FILE "(eval 1)" and any other name in parentheses, "-e" and "-" are
// not files. Nothing when the line has no such part.
std::optional<LocationPart> FindLocationPart(std::string_view line,
                                             std::string_view scriptPath = {},
                                             const FileTest& exists = {});

// What the whole line is when it is one of perl's verdicts: VerdictOk for "<file> syntax OK";
// VerdictFailed for "<file> had compilation errors.", "<file> has too many errors.",
// "BEGIN failed--compilation aborted at ...", "BEGIN not safe after errors--compilation
// aborted at ...", "CHECK failed--call queue aborted." (and the like for UNITCHECK, INIT, END)
// and "Execution of <file> aborted due to compilation errors.". Nothing for any other line.
std::optional<MessageClass> VerdictOfLine(std::string_view line);

// Whether any line of `paneText` is something other than a verdict (an empty one aside): only
// then is there a message to class. Stops at the first such line.
bool SaysMoreThanAVerdict(std::string_view paneText);

// One message of the interpreter's output: lines firstLine .. firstLine + lineCount - 1 of the
// pane's text (counted from 0, a line ending at each "\n").
struct PerlMessage {
    std::size_t firstLine = 0;
    std::size_t lineCount = 0;
    MessageClass kind = MessageClass::Other;
    friend bool operator==(const PerlMessage&, const PerlMessage&) = default;
};

// The place `message` of `paneText` names (see FindLocationPart): the first of its lines
// that names a place, if that is a file. The script, whose path may hold a line break or a CR
// (which the pane shows as a line break), is named by `scriptPath` as it stands.
std::optional<SourceLocation> LocationOfMessage(std::string_view paneText,
                                                const PerlMessage& message,
                                                std::string_view scriptPath = {},
                                                const FileTest& exists = {});

// Quoted source text longer than this is not looked for. perl quotes less than 200 bytes; the
// pane may show each byte as up to three.
inline constexpr std::size_t kNearTextLimit = 600;

// The messages of `paneText` (the interpreter's standard error as the result pane shows it, a
// "\r" before a "\n" ignored), in order. Empty lines belong to no message. A line break
// inside the script's path (`scriptPath`) is no line break of perl's: the message goes on.
//
// A message is one line, and also takes:
//  - the lines that follow it starting with a blank or a tab, as perl continues a message
//    ("\t(Missing operator before foo?)", "  (Might be a runaway multi-line ...)", Carp's
//    "\tmain::f() called at ...");
//  - when its first line names no place (a die or warn whose text holds line breaks, or a
//    lone CR, which the pane shows as one), the lines after it up to the first that names a
//    place, unless a verdict, the program's notice, an empty line or a line that `catalogue`
//    knows as a message of its own comes first;
//  - when its location part ends in `, near "` and the quote does not close on that line, the
//    lines up to the one ending in the closing quote: perl quotes the source text around the
//    error, line breaks included. A quoted line may itself end in a quote, so a closing quote
//    counts only when the line after it could start a message (a verdict, a line with a
//    location part, an indented "(...)" line) or nothing follows; the search gives up after
//    kNearTextLimit bytes, then taking the first line that ends in a quote, if any.
//
// Kinds: a verdict line is VerdictOk or VerdictFailed; a line the program appends itself (its
// stop and capture notices) is Other. Any other message is what `catalogue` (may be null)
// says its text is, without the location part. A message the catalogue does not know, and
// every message when there is no catalogue, goes by the verdict: Warning when the output holds
// a "syntax OK" verdict, Error when it does not. A message before "syntax OK" is never an
// Error: nothing fatal happened. `scriptPath` helps find FILE (see FindLocationPart).
//
// Linear in the text: a line is read a bounded number of times, the search for a closing
// quote reads at most kNearTextLimit bytes ahead, and the catalogue's match is linear in the
// message (500,000 messages take under a second).
//
// `lineStarts`: the pane's index of where its lines begin, which spares looking for them.
std::vector<PerlMessage> SplitMessages(std::string_view paneText,
                                       const DiagnosticCatalogue* catalogue,
                                       std::string_view scriptPath = {},
                                       LineStarts lineStarts = {});

// The message that pane line `line` belongs to, or null (an empty line, or beyond the end).
const PerlMessage* MessageAtLine(const std::vector<PerlMessage>& messages, std::size_t line);

} // namespace vantrel::core

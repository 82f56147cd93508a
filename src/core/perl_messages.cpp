#include "core/perl_messages.hpp"

#include "core/pane_text.hpp"
#include "core/text_lines.hpp"
#include "core/texts.hpp"

#include <algorithm>
#include <climits>

namespace vantrel::core {

namespace {

constexpr std::string_view kAt = " at ";
constexpr std::string_view kLine = " line ";
constexpr std::string_view kNear = ", near \"";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `rest`, what follows " line N", is one of the endings perl gives a location.
bool IsLocationEnding(std::string_view rest) {
    if (rest.empty() || rest == "." || rest.starts_with(kNear)) {
        return true;
    }
    // ", <STDIN> line 2." and ", <$fh> chunk 7.": the last input handle read.
    if (rest.starts_with(", <") && rest.ends_with(".")) {
        return true;
    }
    // What the parser says when it has no source text to quote.
    for (const std::string_view ending : {", at EOF", ", at end of line", ", within pattern",
                                          ", within string", ", next token ???"}) {
        if (rest == ending) {
            return true;
        }
    }
    return rest.starts_with(", next char ");
}

bool IsFileName(std::string_view file) {
    if (file == "-e" || file == "-") {
        return false;
    }
    // "(eval 1)", "(re_eval 2)", "(eval 5)[x.pl:3]": code that was never a file.
    return !(file.starts_with("(eval ") || file.starts_with("(re_eval ") ||
             (file.starts_with('(') && file.ends_with(')')));
}

std::optional<int> LineNumber(std::string_view digits) {
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

// What a line's location part holds, without copying it: where it starts, FILE and N as they
// stand, and where a quoted source text begins (npos: none).
struct LocationScan {
    std::size_t start = 0;
    std::string_view file;
    std::string_view digits;
    std::size_t nearText = std::string_view::npos;
};

// The most that follows a location's " line ": its number and the longest of its endings, a
// quote of source text.
constexpr std::size_t kLongestLocationEnding = std::size_t{4} << 10;
static_assert(kLongestLocationEnding > kNearTextLimit + 64);

std::optional<LocationScan> ScanLocation(std::string_view line, std::string_view scriptPath,
                                         const FileTest& exists = {}) {
    // A location ends its line, or goes on only into a quote: a long line is not read from
    // its start for one.
    const std::size_t from =
        line.size() > kLongestLocationEnding ? line.size() - kLongestLocationEnding : 0;
    for (std::size_t at = line.find(kLine, from); at != std::string_view::npos;
         at = line.find(kLine, at + 1)) {
        const std::size_t digits = at + kLine.size();
        std::size_t end = digits;
        while (end < line.size() && IsDigit(line[end])) {
            ++end;
        }
        if (end == digits || !IsLocationEnding(line.substr(end))) {
            continue;
        }
        const std::string_view before = line.substr(0, at);
        std::size_t start = std::string_view::npos;
        if (!scriptPath.empty() && before.ends_with(scriptPath) &&
            before.substr(0, before.size() - scriptPath.size()).ends_with(kAt)) {
            start = before.size() - scriptPath.size() - kAt.size();
        } else {
            start = before.rfind(kAt);
            // FILE may hold " at " itself: the longest reading that names a file is taken.
            if (exists && start != std::string_view::npos) {
                for (std::size_t candidate = before.find(kAt); candidate < start;
                     candidate = before.find(kAt, candidate + 1)) {
                    const std::string_view file = before.substr(candidate + kAt.size());
                    if (IsFileName(file) && exists(file)) {
                        start = candidate;
                        break;
                    }
                }
            }
        }
        if (start == std::string_view::npos || start + kAt.size() == at) {
            continue;
        }
        LocationScan scan;
        scan.start = start;
        scan.file = before.substr(start + kAt.size());
        scan.digits = line.substr(digits, end - digits);
        if (line.substr(end).starts_with(kNear)) {
            scan.nearText = end + kNear.size();
        }
        return scan;
    }
    return std::nullopt;
}

// The longest a verdict's line can be: a few words and a file's name (whose path the system
// takes up to 4 KiB), each of its bytes up to three in the pane.
constexpr std::size_t kLongestVerdictLine = std::size_t{16} << 10;

bool StartsWithBlank(std::string_view line) {
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// "\t(Missing operator before foo?)": an indented note in parentheses.
bool IsIndentedNote(std::string_view line) {
    if (!StartsWithBlank(line)) {
        return false;
    }
    const std::size_t text = line.find_first_not_of(" \t");
    return text != std::string_view::npos && line[text] == '(' && line.ends_with(')');
}

bool IsProgramNotice(std::string_view line) {
    return line == texts::kCheckStoppedNotice || line == texts::kCaptureFailedNotice;
}

// Whether `line` could be the first line of a message after a quoted source text.
bool CouldStartMessage(std::string_view line, std::string_view scriptPath) {
    return VerdictOfLine(line) || IsIndentedNote(line) || IsProgramNotice(line) ||
           ScanLocation(line, scriptPath);
}

// A line of the interpreter's output as it wrote it: one line of the pane, or several when
// the script's path holds a line break (the pane breaks the line there, perl did not).
struct OutputLine {
    std::string_view text; // without its line break (and without a "\r" before it)
    std::size_t paneLine;  // the pane's line it starts on
    std::size_t paneLines; // how many of the pane's lines it takes
};

// The lines of `text`; a line break inside an occurrence of `panePath` (the script's path as
// the pane shows it) does not end a line when that path holds one.
std::vector<OutputLine> LinesOf(std::string_view text, std::string_view panePath,
                                LineStarts starts = {}) {
    std::vector<OutputLine> lines;
    if (panePath.find('\n') == std::string_view::npos) {
        ForEachLine(text, starts, [&](std::string_view line) {
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            lines.push_back(OutputLine{line, lines.size(), 1});
            return true;
        });
        return lines;
    }
    std::size_t paneLine = 0;
    std::size_t start = 0;
    std::size_t pathAt = text.find(panePath);
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t breaks = 0;
        // Breaks inside the path's occurrences are stepped over.
        while (end != std::string_view::npos && pathAt != std::string_view::npos) {
            while (pathAt != std::string_view::npos && pathAt + panePath.size() <= end) {
                pathAt = text.find(panePath, pathAt + 1);
            }
            if (pathAt == std::string_view::npos || pathAt > end) {
                break;
            }
            const std::size_t pathEnd = pathAt + panePath.size();
            breaks += static_cast<std::size_t>(
                std::count(text.begin() + static_cast<std::ptrdiff_t>(end),
                           text.begin() + static_cast<std::ptrdiff_t>(pathEnd), '\n'));
            end = text.find('\n', pathEnd);
            pathAt = text.find(panePath, pathEnd);
        }
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(OutputLine{line, paneLine, breaks + 1});
        paneLine += breaks + 1;
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// How many lines the message starting at `first` takes when its quoted source text begins at
// `nearText` of that line.
std::size_t QuotedLineCount(const std::vector<OutputLine>& lines, std::size_t first,
                            std::size_t nearText, std::string_view scriptPath) {
    std::size_t firstCandidate = 0; // a line count; 0: none seen
    std::size_t quoted = lines[first].text.size() - nearText;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) {
            quoted += 1 + lines[i].text.size();
        }
        if (quoted > kNearTextLimit + 1) {
            break;
        }
        const bool closes =
            i == first ? quoted > 0 && lines[i].text.ends_with('"') : lines[i].text.ends_with('"');
        if (!closes) {
            continue;
        }
        if (i + 1 == lines.size() || CouldStartMessage(lines[i + 1].text, scriptPath)) {
            return i - first + 1;
        }
        if (firstCandidate == 0) {
            firstCandidate = i - first + 1;
        }
    }
    return firstCandidate == 0 ? 1 : firstCandidate;
}

} // namespace

std::optional<LocationPart> FindLocationPart(std::string_view line, std::string_view scriptPath,
                                             const FileTest& exists) {
    const std::optional<LocationScan> scan = ScanLocation(line, scriptPath, exists);
    if (!scan) {
        return std::nullopt;
    }
    LocationPart part;
    part.start = scan->start;
    const std::optional<int> number = LineNumber(scan->digits);
    if (number && IsFileName(scan->file)) {
        part.at = SourceLocation{std::string(scan->file), *number};
    }
    return part;
}

std::optional<SourceLocation> LocationOfMessage(std::string_view paneText,
                                                const PerlMessage& message,
                                                std::string_view scriptPath,
                                                const FileTest& exists) {
    // The message's own lines of the pane.
    std::string_view rest = paneText;
    for (std::size_t l = 0; l < message.firstLine && !rest.empty(); ++l) {
        TakeLine(rest);
    }
    std::size_t length = 0;
    for (std::size_t l = 0; l < message.lineCount && length < rest.size(); ++l) {
        const std::size_t end = rest.find('\n', length);
        length = end == std::string_view::npos ? rest.size() : end + 1;
    }
    const std::string panePath = PaneTextFromBytes(scriptPath);
    // The first of its lines that names a place; in the pane's form of the script's path,
    // which shows a line break for a CR, the script is named by its own path.
    for (const OutputLine& line : LinesOf(rest.substr(0, length), panePath)) {
        std::optional<LocationPart> part = FindLocationPart(line.text, panePath, exists);
        if (!part) {
            continue;
        }
        if (part->at && part->at->file == panePath) {
            part->at->file = std::string(scriptPath);
        }
        return part->at;
    }
    return std::nullopt;
}

bool SaysMoreThanAVerdict(std::string_view paneText) {
    while (!paneText.empty()) {
        // A line longer than any verdict says more, wherever it ends.
        if (paneText.size() > kLongestVerdictLine &&
            paneText.substr(0, kLongestVerdictLine).find('\n') == std::string_view::npos) {
            return true;
        }
        const std::string_view line = TakeLine(paneText);
        if (!line.empty() && !VerdictOfLine(line)) {
            return true;
        }
    }
    return false;
}

std::optional<MessageClass> VerdictOfLine(std::string_view line) {
    if (line.size() > 10 && line.ends_with(" syntax OK")) {
        return MessageClass::VerdictOk;
    }
    if (line.ends_with(" had compilation errors.") || line.ends_with(" has too many errors.") ||
        line.starts_with("BEGIN failed--compilation aborted") ||
        line.starts_with("BEGIN not safe after errors--compilation aborted") ||
        (line.starts_with("Execution of ") &&
         line.ends_with(" aborted due to compilation errors."))) {
        return MessageClass::VerdictFailed;
    }
    for (const std::string_view block : {"UNITCHECK", "CHECK", "INIT", "END"}) {
        if (line.starts_with(block) &&
            line.substr(block.size()).starts_with(" failed--call queue aborted")) {
            return MessageClass::VerdictFailed;
        }
    }
    return std::nullopt;
}

std::vector<PerlMessage> SplitMessages(std::string_view paneText,
                                       const DiagnosticCatalogue* catalogue,
                                       std::string_view scriptPath, LineStarts lineStarts) {
    const std::string panePath = PaneTextFromBytes(scriptPath);
    const std::vector<OutputLine> lines = LinesOf(paneText, panePath, lineStarts);
    // Messages over the output's lines first, then over the pane's.
    std::vector<PerlMessage> messages;
    std::vector<std::size_t> textEnds; // per message: where its text ends in its first line
    messages.reserve(lines.size());
    textEnds.reserve(lines.size());
    std::size_t verdictOk = std::string_view::npos; // the message that says "syntax OK"
    // Whether a line is a message of perl's catalogue on its own: it then starts a message,
    // even right after a line that said no place.
    const auto known = [&](std::string_view line) {
        if (catalogue == nullptr) {
            return false;
        }
        const std::optional<LocationScan> scan = ScanLocation(line, panePath);
        return catalogue->Match(line.substr(0, scan ? scan->start : line.size())) != nullptr;
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = lines[i].text;
        if (line.empty()) {
            ++i;
            continue;
        }
        if (StartsWithBlank(line) && !messages.empty() &&
            messages.back().firstLine + messages.back().lineCount == i) {
            ++messages.back().lineCount;
            ++i;
            continue;
        }
        PerlMessage message;
        message.firstLine = i;
        message.lineCount = 1;
        std::size_t textEnd = line.size();
        const std::optional<MessageClass> verdict = VerdictOfLine(line);
        if (verdict) {
            message.kind = *verdict;
            if (*verdict == MessageClass::VerdictOk && verdictOk == std::string_view::npos) {
                verdictOk = messages.size();
            }
        } else if (IsProgramNotice(line)) {
            message.kind = MessageClass::Other;
        } else {
            message.kind = MessageClass::Error; // decided below, once the verdict is known
        }
        if (const std::optional<LocationScan> scan = ScanLocation(line, panePath)) {
            textEnd = scan->start;
            if (scan->nearText != std::string_view::npos) {
                message.lineCount = QuotedLineCount(lines, i, scan->nearText, panePath);
            }
        } else if (message.kind == MessageClass::Error) {
            // A message that names no place goes on to the line that does: perl puts the place
            // after the whole text of a die or warn, line breaks included (and a lone CR
            // shows as one). A verdict, the program's notice, an empty line or a line perl's
            // catalogue knows as a message of its own ends it first.
            for (std::size_t next = i + 1; next < lines.size(); ++next) {
                const std::string_view nextLine = lines[next].text;
                if (nextLine.empty() || VerdictOfLine(nextLine) || IsProgramNotice(nextLine) ||
                    (!StartsWithBlank(nextLine) && known(nextLine))) {
                    break;
                }
                ++message.lineCount;
                if (ScanLocation(nextLine, panePath)) {
                    break;
                }
            }
        }
        i += message.lineCount;
        messages.push_back(std::move(message));
        textEnds.push_back(textEnd);
    }
    const MessageClass unknown =
        verdictOk != std::string_view::npos ? MessageClass::Warning : MessageClass::Error;
    // A script often has the same message many times over: the text matched last is kept.
    std::string_view lastText;
    const DiagnosticEntry* lastEntry = nullptr;
    bool matchedOnce = false;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        PerlMessage& message = messages[m];
        if (message.kind == MessageClass::Error) {
            const std::string_view text = lines[message.firstLine].text.substr(0, textEnds[m]);
            if (catalogue != nullptr && (!matchedOnce || text != lastText)) {
                lastEntry = catalogue->Match(text);
                lastText = text;
                matchedOnce = true;
            }
            message.kind = lastEntry == nullptr ? unknown : lastEntry->kind;
            // Before "syntax OK" nothing was fatal, whatever the text says (a warn that
            // quotes a syntax error, an error caught by eval and printed).
            if (message.kind == MessageClass::Error && verdictOk != std::string_view::npos &&
                m < verdictOk) {
                message.kind = MessageClass::Warning;
            }
        }
    }
    // From the output's lines to the pane's.
    for (PerlMessage& message : messages) {
        const OutputLine& first = lines[message.firstLine];
        const OutputLine& last = lines[message.firstLine + message.lineCount - 1];
        message.firstLine = first.paneLine;
        message.lineCount = last.paneLine + last.paneLines - first.paneLine;
    }
    return messages;
}

const PerlMessage* MessageAtLine(const std::vector<PerlMessage>& messages, std::size_t line) {
    const auto after = std::upper_bound(
        messages.begin(), messages.end(), line,
        [](std::size_t l, const PerlMessage& message) { return l < message.firstLine; });
    if (after == messages.begin()) {
        return nullptr;
    }
    const PerlMessage& message = *(after - 1);
    return line < message.firstLine + message.lineCount ? &message : nullptr;
}

} // namespace vantrel::core

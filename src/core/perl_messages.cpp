#include "core/perl_messages.hpp"

#include "core/pane_text.hpp"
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

std::optional<LocationScan> ScanLocation(std::string_view line, std::string_view scriptPath) {
    for (std::size_t at = line.find(kLine); at != std::string_view::npos;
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

// The pane's lines, each without its line break (and without a "\r" before it).
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (!text.empty()) {
        lines.push_back(TakeLine(text));
    }
    return lines;
}

// How many lines the message starting at `first` takes when its quoted source text begins at
// `nearText` of that line.
std::size_t QuotedLineCount(const std::vector<std::string_view>& lines, std::size_t first,
                            std::size_t nearText, std::string_view scriptPath) {
    std::size_t firstCandidate = 0; // a line count; 0: none seen
    std::size_t quoted = lines[first].size() - nearText;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) {
            quoted += 1 + lines[i].size();
        }
        if (quoted > kNearTextLimit + 1) {
            break;
        }
        const bool closes =
            i == first ? quoted > 0 && lines[i].ends_with('"') : lines[i].ends_with('"');
        if (!closes) {
            continue;
        }
        if (i + 1 == lines.size() || CouldStartMessage(lines[i + 1], scriptPath)) {
            return i - first + 1;
        }
        if (firstCandidate == 0) {
            firstCandidate = i - first + 1;
        }
    }
    return firstCandidate == 0 ? 1 : firstCandidate;
}

} // namespace

std::optional<LocationPart> FindLocationPart(std::string_view line, std::string_view scriptPath) {
    const std::optional<LocationScan> scan = ScanLocation(line, scriptPath);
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

std::optional<SourceLocation> LocationOfLine(std::string_view paneText, std::size_t line,
                                             std::string_view scriptPath) {
    for (std::size_t l = 0; l < line && !paneText.empty(); ++l) {
        TakeLine(paneText);
    }
    const std::optional<LocationPart> part = FindLocationPart(TakeLine(paneText), scriptPath);
    return part ? part->at : std::nullopt;
}

bool SaysMoreThanAVerdict(std::string_view paneText) {
    while (!paneText.empty()) {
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
                                       std::string_view scriptPath) {
    const std::vector<std::string_view> lines = LinesOf(paneText);
    std::vector<PerlMessage> messages;
    std::vector<std::size_t> textEnds; // per message: where its text ends in its first line
    messages.reserve(lines.size());
    textEnds.reserve(lines.size());
    bool syntaxOk = false;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = lines[i];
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
        if (const std::optional<MessageClass> verdict = VerdictOfLine(line)) {
            message.kind = *verdict;
            syntaxOk = syntaxOk || *verdict == MessageClass::VerdictOk;
        } else if (IsProgramNotice(line)) {
            message.kind = MessageClass::Other;
        } else {
            message.kind = MessageClass::Error; // decided below, once the verdict is known
        }
        if (const std::optional<LocationScan> scan = ScanLocation(line, scriptPath)) {
            textEnd = scan->start;
            if (scan->nearText != std::string_view::npos) {
                message.lineCount = QuotedLineCount(lines, i, scan->nearText, scriptPath);
            }
        }
        i += message.lineCount;
        messages.push_back(std::move(message));
        textEnds.push_back(textEnd);
    }
    const MessageClass unknown = syntaxOk ? MessageClass::Warning : MessageClass::Error;
    // A script often has the same message many times over: the text matched last is kept.
    std::string_view lastText;
    const DiagnosticEntry* lastEntry = nullptr;
    bool matchedOnce = false;
    for (std::size_t m = 0; m < messages.size(); ++m) {
        PerlMessage& message = messages[m];
        if (message.kind != MessageClass::Error) {
            continue;
        }
        const std::string_view text = lines[message.firstLine].substr(0, textEnds[m]);
        if (catalogue != nullptr && (!matchedOnce || text != lastText)) {
            lastEntry = catalogue->Match(text);
            lastText = text;
            matchedOnce = true;
        }
        message.kind = lastEntry == nullptr ? unknown : lastEntry->kind;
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

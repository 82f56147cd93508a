/*
 * Turns the text of a POD page into a catalogue of message patterns and finds the entry that fits
 * a given message. Parsing splits the page into paragraphs, strips the formatting codes from each
 * item's heading, reads a severity from the paragraph after it and hands the finished entries to
 * the catalogue's constructor. The constructor cuts each pattern at its placeholders and files it
 * in a trie under its first literal piece. A lookup walks that trie along the message and runs the
 * full comparison on patterns filed at the nodes it passes. Entries, patterns and trie refer to
 * each other by index, so the three must be built together and stay in step.
 */
#include "core/perl_diagnostics.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace vantrel::core {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// `text` with every run of blanks made one space, and none at either end.
std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : text) {
        if (IsBlank(c)) {
            // Blanks at the start are dropped here because `out` is still empty; those at the end
            // leave a pending space that no later character writes out.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
        out += c;
    }
    return out;
}

// ---- POD formatting codes -------------------------------------------------------------

bool IsCodeLetter(char c) {
    return std::string_view("IBCLEFSXZ").find(c) != std::string_view::npos;
}

// The character that an E code names. A name not listed here comes back as it stands: E<lt> gives
// "<", but E<eacute> gives "eacute".
std::string EntityText(std::string_view name) {
    if (name == "lt") {
        return "<";
    }
    if (name == "gt") {
        return ">";
    }
    if (name == "verbar") {
        return "|";
    }
    if (name == "sol") {
        return "/";
    }
    if (name == "quot") {
        return "\"";
    }
    if (name == "amp") {
        return "&";
    }
    return std::string(name);
}

// What a formatting code shows for its (already plain) content.
std::string CodeText(char letter, std::string inner) {
    switch (letter) {
    case 'E':
        return EntityText(inner);
    case 'X':
    // Index entries and zero-width codes show nothing, so the blanks on both sides of one can end
    // up next to each other.
    case 'Z':
        return {};
    case 'L': {
        // A link written as "text|target" shows only its text: L<the docs|perlfunc> reads "the
        // docs".
        const std::size_t bar = inner.find('|');
        return bar == std::string::npos ? inner : inner.substr(0, bar);
    }
    default:
        return inner;
    }
}

// Appends the plain text of `s` from `i` up to `close` (empty: to the end), and returns the
// index after `close`. A formatting code is a capital I, B, C, L, E, F, S, X or Z right before
// "<"; any other "<" is an ordinary character, so S<<-- HERE> reads "<-- HERE".
std::size_t AppendPlain(std::string_view s, std::size_t i, std::string_view close,
                        std::string& out) {
    while (i < s.size()) {
        if (!close.empty() && s.substr(i, close.size()) == close) {
            return i + close.size();
        }
        if (i + 1 < s.size() && IsCodeLetter(s[i]) && s[i + 1] == '<') {
            const char letter = s[i];
            std::size_t brackets = 0;
            while (i + 1 + brackets < s.size() && s[i + 1 + brackets] == '<') {
                ++brackets;
            }
            const std::size_t after = i + 1 + brackets;
            std::string inner;
            if (brackets >= 2 && after < s.size() && s[after] == ' ') {
                // C<< text >>: the content runs to a blank and as many ">".
                std::string closing(brackets + 1, '>');
                // With two opening brackets, ">>>" becomes " >>", the blank and the brackets that
                // end the content.
                closing.front() = ' ';
                // The search starts at the blank after the opening brackets, not past it, so that
                // "C<< >>" finds its end at once and has empty content.
                const std::size_t end = s.find(closing, after);
                const std::size_t stop = end == std::string_view::npos ? s.size() : end;
                AppendPlain(CollapseBlanks(s.substr(after, stop - after)), 0, {}, inner);
                // A code that is never closed takes the rest of the text, which also ends the
                // loop.
                i = end == std::string_view::npos ? s.size() : end + closing.size();
            } else {
                // The recursive call uses up the ">" of each code nested inside, so the first ">"
                // left over closes this one: "B<a I<b> c>" gives "a b c".
                i = AppendPlain(s, i + 2, ">", inner);
            }
            out += CodeText(letter, std::move(inner));
            continue;
        }
        out += s[i];
        ++i;
    }
    return i;
}

// Collapses blanks twice, for different reasons. Before the codes are read, it turns line breaks
// into spaces, since AppendPlain looks only for ' ' around the content of "C<< text >>".
// Afterwards it joins the spaces left around codes that show nothing: "a X<b> c" becomes "a  c"
// and then "a c".
std::string PlainPodText(std::string_view text) {
    std::string out;
    AppendPlain(CollapseBlanks(text), 0, {}, out);
    return CollapseBlanks(out);
}

// ---- placeholders -----------------------------------------------------------------------

// Length of the printf-style placeholder at `s[i]` (a "%"), or 0 when that "%" is itself.
std::size_t PlaceholderLength(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && (s[j] == '-' || s[j] == '#' || s[j] == '0')) {
        ++j;
    }
    // Skips a width or a precision, either "*" or digits, possibly none. In "%.*s" the width is
    // empty, the "*" is the precision and the "s" ends it, for a length of 4.
    const auto skipCount = [&] {
        if (j < s.size() && s[j] == '*') {
            ++j;
            return;
        }
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            ++j;
        }
    };
    skipCount();
    if (j < s.size() && s[j] == '.') {
        ++j;
        skipCount();
    }
    // Only one length is taken, so "hh" and "ll" must come before "h" and "l"; otherwise the
    // second letter would stand where the conversion is expected and "%lld" would not count as a
    // placeholder.
    for (const std::string_view length : {"hh", "ll", "h", "l", "q", "L", "z", "t", "j", "V"}) {
        if (s.substr(j, length.size()) == length) {
            j += length.size();
            break;
        }
    }
    // Not "E" (as in "%ENV"), "n" (as in "for %n") or "a": perldiag writes those literally.
    if (j < s.size() && std::string_view("sdicuxXofgep").find(s[j]) != std::string_view::npos) {
        return j + 1 - i;
    }
    return 0;
}

// The literal pieces of `pattern`, one more than it has placeholders.
std::vector<std::string> PiecesOf(std::string_view pattern) {
    // Starts with one piece, so front() and back() are valid even for an empty pattern. A
    // placeholder at either end, or two side by side, gives an empty piece: "Can't open %s: %s"
    // becomes "Can't open ", ": " and "".
    std::vector<std::string> pieces(1);
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '%') {
            // Must be tested before the placeholders, and both signs skipped together: in "%%s"
            // the second "%" would otherwise start a placeholder, though the pattern means the
            // literal text "%s".
            if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
                pieces.back() += '%';
                i += 2;
                continue;
            }
            if (const std::size_t length = PlaceholderLength(pattern, i); length != 0) {
                pieces.emplace_back();
                i += length;
                continue;
            }
        }
        pieces.back() += pattern[i];
        ++i;
    }
    return pieces;
}

// ---- the page ---------------------------------------------------------------------------

// The page's paragraphs: runs of lines that are not blank, each line without its line break.
std::vector<std::string> Paragraphs(std::string_view pod) {
    std::vector<std::string> paragraphs;
    std::string current;
    std::size_t start = 0;
    // `start` may equal the size, which gives one last empty line after a final line break; it
    // passes the size once the last line has been read, and that ends the loop.
    while (start <= pod.size()) {
        std::size_t end = pod.find('\n', start);
        if (end == std::string_view::npos) {
            end = pod.size();
        }
        std::string_view line = pod.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), IsBlank)) {
            if (!current.empty()) {
                paragraphs.push_back(std::move(current));
                // A string that has been moved from holds an unspecified value, so it is emptied
                // before the next paragraph is gathered in it.
                current.clear();
            }
        } else {
            if (!current.empty()) {
                current += '\n';
            }
            current += line;
        }
        start = end + 1;
    }
    if (!current.empty()) {
        paragraphs.push_back(std::move(current));
    }
    return paragraphs;
}

// The command must be the whole first word: "=item" fits "=item Foo" and a bare "=item", but not
// "=items".
bool IsCommand(std::string_view paragraph, std::string_view command) {
    return paragraph.substr(0, command.size()) == command &&
           (paragraph.size() == command.size() || IsBlank(paragraph[command.size()]));
}

// True for an empty token as well. SeverityLetters relies on this, since the comma and space in
// "(W misc, regexp)" leave an empty token between them.
bool IsCategoryName(std::string_view token) {
    return std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
    });
}

// The severity letters a description paragraph starts with: "(W syntax)" gives "W", "(F)"
// gives "F", "(W misc, regexp)" gives "W". Nothing when the paragraph starts otherwise.
std::optional<std::string> SeverityLetters(std::string_view paragraph) {
    if (paragraph.empty() || paragraph.front() != '(') {
        return std::nullopt;
    }
    const std::size_t close = paragraph.find(')');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view inside = paragraph.substr(1, close - 1);
    std::string letters;
    std::size_t i = 0;
    while (i < inside.size()) {
        const std::size_t end = std::min(inside.find_first_of(" ,\t\n", i), inside.size());
        const std::string_view token = inside.substr(i, end - i);
        if (token.size() == 1 &&
            std::string_view("WDSFPXA").find(token[0]) != std::string_view::npos) {
            letters += token[0];
        } else if (!IsCategoryName(token)) {
            // A word that is neither a severity letter nor a category, such as one with a capital,
            // shows that the parentheses hold an ordinary remark.
            return std::nullopt;
        }
        i = end + 1;
    }
    if (letters.empty()) {
        return std::nullopt;
    }
    return letters;
}

// `letters` must not be empty. Only the first letter decides.
MessageClass ClassOfSeverity(std::string_view letters) {
    return std::string_view("WDS").find(letters.front()) != std::string_view::npos
               ? MessageClass::Warning
               : MessageClass::Error;
}

} // namespace

// Node 0 is the root, and since the root is nobody's child, 0 also serves as "no child". Patterns
// with the same literal start share a node: "Can't open %s" and "Can't open %s: %s" are both
// listed at the node reached after "Can't open ".
DiagnosticCatalogue::DiagnosticCatalogue(std::vector<DiagnosticEntry> entries)
    : entries_(std::move(entries)) {
    trie_.emplace_back();
    patterns_.reserve(entries_.size());
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        Pattern pattern;
        pattern.pieces = PiecesOf(entries_[index].pattern);
        for (const std::string& piece : pattern.pieces) {
            pattern.literalBytes += piece.size();
        }
        std::uint32_t node = 0;
        for (const char c : pattern.pieces.front()) {
            const auto byte = static_cast<unsigned char>(c);
            std::uint32_t child = ChildOf(node, byte);
            if (child == 0) {
                child = static_cast<std::uint32_t>(trie_.size());
                // This reference points into `trie_`, and emplace_back may move the nodes, so the
                // edge is inserted before the new node is added. `child` is already the index
                // which that node will get.
                auto& children = trie_[node].children;
                children.insert(std::upper_bound(children.begin(), children.end(),
                                                 std::pair{byte, std::uint32_t{0}}),
                                {byte, child});
                trie_.emplace_back();
            }
            node = child;
        }
        trie_[node].entries.push_back(index);
        patterns_.push_back(std::move(pattern));
    }
}

// The index of the child for `byte`, or 0 when there is none. The binary search needs the children
// sorted by byte, which the constructor sees to when it inserts.
std::uint32_t DiagnosticCatalogue::ChildOf(std::uint32_t node, unsigned char byte) const {
    const auto& children = trie_[node].children;
    const auto at =
        std::lower_bound(children.begin(), children.end(), byte,
                         [](const auto& edge, unsigned char b) { return edge.first < b; });
    return at != children.end() && at->first == byte ? at->second : 0;
}

// Whether the pattern covers all of `text`. The ends are checked first, then the middle pieces are
// looked for in order between them.
bool DiagnosticCatalogue::Matches(const Pattern& pattern, std::string_view text) {
    const std::vector<std::string>& pieces = pattern.pieces;
    const std::string& first = pieces.front();
    if (pieces.size() == 1) {
        return text == first;
    }
    const std::string& last = pieces.back();
    // The size test keeps the two ends from sharing bytes: "a%sa" must not match "a", while "aa"
    // matches with an empty placeholder.
    if (text.size() < first.size() + last.size() || text.substr(0, first.size()) != first ||
        text.substr(text.size() - last.size()) != last) {
        return false;
    }
    // Each placeholder matches any text, so taking every middle piece at its leftmost place
    // finds a match whenever there is one.
    const std::string_view middle = text.substr(0, text.size() - last.size());
    std::size_t at = first.size();
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
        const std::size_t found = middle.find(pieces[k], at);
        if (found == std::string_view::npos) {
            return false;
        }
        at = found + pieces[k].size();
    }
    return true;
}

// The result points into `entries_`, so it must not be used after the catalogue is destroyed or
// assigned over. A default-made catalogue has no root node, hence the test for an empty trie.
const DiagnosticEntry* DiagnosticCatalogue::Match(std::string_view messageText) const {
    if (trie_.empty() || messageText.size() > kLongestCatalogueText) {
        return nullptr;
    }
    const Pattern* best = nullptr;
    std::uint32_t bestIndex = 0;
    const auto tryEntries = [&](std::uint32_t node) {
        for (const std::uint32_t index : trie_[node].entries) {
            const Pattern& pattern = patterns_[index];
            // The cheap comparison of literal bytes comes first, so a pattern that could not
            // replace the best one is never compared with the text.
            if ((best == nullptr || pattern.literalBytes > best->literalBytes) &&
                Matches(pattern, messageText)) {
                best = &pattern;
                bestIndex = index;
            }
        }
    };
    std::uint32_t node = 0;
    // The root holds the patterns that begin with a placeholder; they can fit whatever the text
    // starts with.
    tryEntries(node);
    for (const char c : messageText) {
        node = ChildOf(node, static_cast<unsigned char>(c));
        // No longer literal start can be a prefix of the text from here on, so the patterns met so
        // far are all the candidates.
        if (node == 0) {
            break;
        }
        tryEntries(node);
    }
    return best == nullptr ? nullptr : &entries_[bestIndex];
}

// Reads the paragraphs in one pass, collecting headings until a description settles them. Two
// items followed by "(W syntax) ..." give two entries, both with severity "W" and class Warning.
DiagnosticCatalogue ParsePerldiag(std::string_view pod) {
    std::vector<DiagnosticEntry> entries;
    std::vector<std::string> pendingItems; // items waiting for their description
    std::string previousSeverity;
    int depth = 0;
    int topLists = 0; // the messages are the first top-level list; later ones are not
    for (const std::string& paragraph : Paragraphs(pod)) {
        if (IsCommand(paragraph, "=over")) {
            topLists += depth == 0 ? 1 : 0;
            ++depth;
            continue;
        }
        if (IsCommand(paragraph, "=back")) {
            --depth;
            continue;
        }
        // Skips text outside the list and everything in nested lists, whose items would otherwise
        // be taken for messages.
        if (depth != 1 || topLists != 1) {
            continue;
        }
        if (IsCommand(paragraph, "=item")) {
            pendingItems.push_back(PlainPodText(std::string_view(paragraph).substr(5)));
            continue;
        }
        // Another command between an item and its description leaves the pending items waiting.
        // With none pending, this is a later paragraph of a description already dealt with.
        if (paragraph.front() == '=' || pendingItems.empty()) {
            continue;
        }
        std::optional<std::string> letters = SeverityLetters(paragraph);
        if (!letters && !previousSeverity.empty() &&
            paragraph.starts_with("Similar to the previous message")) {
            letters = previousSeverity;
        }
        if (letters) {
            for (std::string& item : pendingItems) {
                if (!item.empty()) {
                    entries.push_back({std::move(item), *letters, ClassOfSeverity(*letters)});
                }
            }
            previousSeverity = *letters;
        }
        // Cleared even when no severity was found, so only the first paragraph after the items can
        // class them, and an unclassed item never picks up the severity of the next message.
        pendingItems.clear();
    }
    return DiagnosticCatalogue(std::move(entries));
}

} // namespace vantrel::core

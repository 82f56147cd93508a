// perl's catalogue of its own messages (the perldiag page), read into patterns that tell an
// error from a warning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// What one message in the interpreter's output is.
enum class MessageClass {
    Error,         // the compile cannot succeed because of it, or perl classes it F, P, X or A
    Warning,       // perl classes it W, D or S, or the compile succeeded in spite of it
    VerdictOk,     // "<file> syntax OK"
    VerdictFailed, // "<file> had compilation errors.", "BEGIN failed--compilation aborted at ..."
    Other,         // a line the program added itself (the stop and capture notices)
};

// One message of the catalogue.
struct DiagnosticEntry {
    // The message as perldiag writes it: formatting codes resolved (S<<-- HERE> reads
    // "<-- HERE"), lines joined, every run of blanks one space. printf-style placeholders
    // ("%s", "%d", "%lu", "%#o", "%.*s", ...) stand for any text; "%%" is one percent sign; any
    // other "%" (as in "%ENV" or "%n") is itself.
    std::string pattern;
    // The severity letters of the item's description, in order ("F", "W", "S"...).
    std::string severity;
    // Warning when the first letter is W, D or S; Error when it is F, P, X or A.
    MessageClass kind = MessageClass::Error;
};

// The entries, indexed for matching many message lines: a trie over each pattern's literal
// start (the text before its first placeholder). Matching one message text of length n walks
// at most n bytes of the trie, then tries only the entries whose literal start the text begins
// with, plus those that begin with a placeholder (a few dozen in perl 5.36); each try is
// linear in n (a placeholder matches any text, so the leftmost match of each literal piece
// decides). Measured on a small two-core machine with perl 5.36's 1,033 entries: about 0.3
// microseconds a message text, so 500,000 take a few tenths of a second.
// perl's own messages quote little of a script (a name, a few hundred bytes of its source, the
// include folders): a longer text is the script's own, a die, a warn or a print, which the
// catalogue cannot class, and matching it would only walk megabytes.
inline constexpr std::size_t kLongestCatalogueText = std::size_t{64} << 10;

class DiagnosticCatalogue {
public:
    DiagnosticCatalogue() = default; // matches nothing
    explicit DiagnosticCatalogue(std::vector<DiagnosticEntry> entries);

    // The entry whose pattern matches the whole of `messageText` (the message without perl's
    // " at FILE line N..." part), or null. When several match, the one with the most literal
    // bytes (the most specific) wins; among equals, the earlier. A text longer than
    // kLongestCatalogueText matches nothing.
    const DiagnosticEntry* Match(std::string_view messageText) const;

    const std::vector<DiagnosticEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

private:
    struct Pattern {
        std::vector<std::string> pieces; // literal pieces; a placeholder between each two
        std::size_t literalBytes = 0;
    };
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> children; // sorted by byte
        std::vector<std::uint32_t> entries; // entries whose literal start ends here
    };
    static bool Matches(const Pattern& pattern, std::string_view text);
    std::uint32_t ChildOf(std::uint32_t node, unsigned char byte) const;

    std::vector<DiagnosticEntry> entries_;
    std::vector<Pattern> patterns_;
    std::vector<Node> trie_;
};

// The catalogue that the perldiag page `pod` describes. Each "=item" of the page's first
// top-level list is a message; consecutive items share the description that follows them, whose
// first paragraph starts with the severity in parentheses: "(F)", "(W syntax)", "(S
// experimental::refaliasing)", "(W misc, regexp)". An item whose description says "Similar to
// the previous message" takes the previous item's severity; an item without any severity is
// left out, as are the items of lists nested inside a description.
DiagnosticCatalogue ParsePerldiag(std::string_view pod);

} // namespace vantrel::core

/*
 * Reads the taint switch off a script's first line. The line is split into words at blanks, the
 * words up to the one naming perl are passed over, and the switch words after it are scanned
 * letter by letter into two flags shared by the whole line. The flags are turned into one answer
 * only after the last switch word, so the order of -T and -t does not matter.
 */
#include "core/shebang_switches.hpp"

#include <vector>

namespace vantrel::core {

namespace {

bool IsBlank(char c) {
    // A '\r' counts as a blank, so a line passed with its "\r" still on gives the same words.
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos]))
            ++pos;
        // Trailing blanks leave pos equal to start at the end of the text, and no empty word is
        // added.
        if (pos > start)
            words.push_back(text.substr(start, pos - start));
    }
    return words;
}

bool NamesPerl(std::string_view word) {
    const std::size_t slash = word.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? word : word.substr(slash + 1);
    return name.starts_with("perl");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The letters of one cluster ("-wT"): 'T' and 't' are noted in `strict` and `warn`.
void ReadCluster(std::string_view cluster, bool& strict, bool& warn) {
    constexpr std::string_view kPlainLetters = "acnpsSuUvwWXh";
    std::size_t pos = 1;
    while (pos < cluster.size()) {
        const char letter = cluster[pos++];
        if (letter == 'T') {
            strict = true;
        } else if (letter == 't') {
            warn = true;
        } else if (letter == '0') {
            // In "-0x1FT" the hex digits 1 and F are passed over, and T is still read as a switch.
            if (pos < cluster.size() && (cluster[pos] == 'x' || cluster[pos] == 'X')) {
                ++pos;
                while (pos < cluster.size() && IsHexDigit(cluster[pos]))
                    ++pos;
            } else {
                while (pos < cluster.size() && IsDigit(cluster[pos]))
                    ++pos;
            }
        } else if (letter == 'l') {
            while (pos < cluster.size() && IsDigit(cluster[pos]))
                ++pos;
        } else if (kPlainLetters.find(letter) == std::string_view::npos) {
            return; // a letter with an argument, or one perl does not know: the rest is its
        }
    }
}

} // namespace

std::string_view FirstLineOf(std::string_view head) {
    std::string_view line = head.substr(0, head.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string TaintSwitchOfFirstLine(std::string_view firstLine) {
    if (!firstLine.starts_with("#!"))
        return {};
    const std::vector<std::string_view> words = Words(firstLine.substr(2));
    std::size_t index = 0;
    while (index < words.size() && !NamesPerl(words[index]))
        ++index;
    bool strict = false;
    bool warn = false;
    // Steps past the word naming perl; when none did, index is already words.size() and the loop
    // does not run, so the result is empty.
    for (++index; index < words.size(); ++index) {
        const std::string_view word = words[index];
        if (word.size() < 2 || word[0] != '-' || word == "--")
            break;
        ReadCluster(word, strict, warn);
    }
    if (strict)
        return "-T";
    return warn ? "-t" : "";
}

} // namespace vantrel::core

/*
 * Turns a settings text into an argument list in two passes: it is split into words, then the
 * placeholders are filled in word by word. Since the splitting is over before the file name comes
 * in, nothing in that name can start another argument. One flag, carried through the filling of
 * all words, decides whether the file is appended at the end.
 */
#include "core/editor_command.hpp"

namespace vantrel::core {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The words of `command`, split as EditorArguments describes.
std::vector<std::string> WordsOf(std::string_view command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // a word has begun (maybe with an empty quoted run)
    bool quoted = false;
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsBlank(c) && !quoted) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word collects in it.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// `word` with its placeholders filled in; `usedFile` is set when it holds "%f".
std::string FillWord(std::string_view word, std::string_view file, std::string_view line,
                     bool& usedFile) {
    std::string out;
    out.reserve(word.size() + file.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        // After the last character a zero byte stands in, which matches no placeholder, so a % at
        // the end is copied.
        const char next = i + 1 < word.size() ? word[i + 1] : '\0';
        if (word[i] != '%' || (next != 'f' && next != 'l' && next != '%')) {
            out += word[i];
            continue;
        }
        if (next == 'f') {
            out += file;
            usedFile = true;
        } else if (next == 'l') {
            out += line;
        } else {
            out += '%';
        }
        // Steps over the placeholder's second character: "%%l" gives "%l", not a percent sign and
        // the line number.
        ++i;
    }
    return out;
}

} // namespace

std::optional<std::vector<std::string>> EditorArguments(std::string_view command,
                                                        std::string_view file, int line) {
    std::vector<std::string> words = WordsOf(command);
    if (words.empty() || words.front().empty()) {
        return std::nullopt;
    }
    const std::string lineText = std::to_string(line < 1 ? 1 : line);
    bool usedFile = false;
    for (std::string& word : words) {
        word = FillWord(word, file, lineText, usedFile);
    }
    if (!usedFile) {
        words.emplace_back(file);
    }
    return words;
}

} // namespace vantrel::core

/*
 * Checks desktop entry text strictly and takes it apart in three stages. `ReadDesktopEntry` splits
 * the text into keys with values still escaped, `UnescapeString` undoes the string escapes of one
 * value, and `ExecArguments` splits an unescaped Exec value into the arguments of one program
 * start. The order matters because Exec has two layers of escaping, and the string layer must come
 * off before the quoting rules apply. Each stage gives nothing at the first breach of its rules,
 * not a partial result.
 */
#include "desktop_entry_reader.hpp"

namespace vantrel::testing {
namespace {

// The result is a view into the same characters, valid only as long as they are; a text of blanks
// alone becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsReservedOutsideQuotes(char c) {
    return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::map<std::string, std::string>> ReadDesktopEntry(std::string_view text) {
    constexpr std::string_view kHeader = "[Desktop Entry]\n";
    // The final line feed is required here because the loop below relies on every line having one.
    if (!text.starts_with(kHeader) || !text.ends_with('\n')) {
        return std::nullopt;
    }
    text.remove_prefix(kHeader.size());
    std::map<std::string, std::string> keys;
    while (!text.empty()) {
        const auto line = text.substr(0, text.find('\n'));
        // The extra 1 removes the line feed, which the check above guarantees to be there.
        text.remove_prefix(line.size() + 1);
        const auto equals = line.find('=');
        // An empty line has no = and so is refused too; a line starting with [ would open a second
        // group.
        if (equals == std::string_view::npos || line.starts_with('[')) {
            return std::nullopt;
        }
        const std::string key(Trimmed(line.substr(0, equals)));
        // `emplace` does not overwrite, so its false result reveals a key given twice.
        if (key.empty() || !keys.emplace(key, Trimmed(line.substr(equals + 1))).second) {
            return std::nullopt;
        }
    }
    return keys;
}

std::optional<std::string> UnescapeString(std::string_view stored) {
    std::string value;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '\\') {
            value += stored[i];
            continue;
        }
        // Stepping past the escaped character here keeps it from being read again: two backslashes
        // and an n give a backslash and an n, not a line feed.
        if (++i == stored.size()) {
            return std::nullopt;
        }
        switch (stored[i]) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return value;
}

// With the files /x and /y, the value "/a b/v" %f, quotes included, gives the two arguments /a b/v
// and /x.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec,
                                                      const std::vector<std::string>& files) {
    std::vector<std::string> arguments;
    std::string current;
    // Tells an empty argument from none at all: "" in the value yields an empty argument, while
    // repeated blanks yield nothing.
    bool inArgument = false;
    auto endArgument = [&] {
        if (inArgument) {
            arguments.push_back(current);
        }
        current.clear();
        inArgument = false;
    };
    std::size_t i = 0;
    while (i < exec.size()) {
        const char c = exec[i];
        if (c == ' ') {
            endArgument();
            ++i;
        } else if (c == '"') {
            // A quote does not end the argument before it, so a"b c"d is the single argument ab
            // cd.
            inArgument = true;
            for (++i;; ++i) {
                if (i == exec.size()) {
                    return std::nullopt;
                }
                const char q = exec[i];
                if (q == '"') {
                    break;
                }
                if (q == '\\') {
                    if (i + 1 == exec.size() ||
                        std::string_view("\"`$\\").find(exec[i + 1]) == std::string_view::npos) {
                        return std::nullopt;
                    }
                    current += exec[++i];
                } else if (q == '`' || q == '$') {
                    return std::nullopt;
                } else if (q == '%') {
                    // Inside quotes a percent sign counts only when doubled; a field code there is
                    // refused.
                    if (i + 1 == exec.size() || exec[i + 1] != '%') {
                        return std::nullopt;
                    }
                    current += exec[++i];
                } else {
                    current += q;
                }
            }
            ++i;
        } else if (c == '%') {
            const char code = i + 1 < exec.size() ? exec[i + 1] : '\0';
            const bool alone = !inArgument && (i + 2 == exec.size() || exec[i + 2] == ' ');
            if (code == '%') {
                inArgument = true;
                current += '%';
            } else if (code == 'F' && alone) {
                // The files become whole arguments of their own, so blanks or percent signs in
                // their names are not interpreted; with no files nothing is added.
                arguments.insert(arguments.end(), files.begin(), files.end());
            } else if (code == 'f' && alone) {
                // One file per start: a launcher given several starts the program once for
                // each; this is the start for the first.
                if (!files.empty())
                    arguments.push_back(files.front());
            } else {
                return std::nullopt;
            }
            i += 2;
        } else if (IsReservedOutsideQuotes(c)) {
            return std::nullopt;
        } else {
            inArgument = true;
            current += c;
            ++i;
        }
    }
    // No blank follows the last argument, so it is still open here.
    endArgument();
    return arguments;
}

} // namespace vantrel::testing

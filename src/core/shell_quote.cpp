/*
 * Turns a folder and an argument list into one line for a POSIX shell or for cmd.exe. The POSIX
 * side has no refusal and returns a plain string. The cmd side gives up as soon as one word cannot
 * be written: the folder and the program are only put in quotes, while the other arguments pass
 * through two layers of quoting.
 */
#include "core/shell_quote.hpp"

namespace vantrel::core {

namespace {

bool HoldsAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// The explicit length keeps the NUL in the set; built from the literal alone, the view would end
// before it.
const std::string_view kLineBreakOrNul("\n\r\0", 3);

std::string NotAnOption(std::string_view word) {
    std::string path = word.starts_with('-') ? "./" : "";
    path.append(word);
    return path;
}

std::optional<std::string> CmdFileName(std::string_view name) {
    if (name.empty() || HoldsAny(name, kLineBreakOrNul) || HoldsAny(name, "\"%"))
        return std::nullopt;
    std::string quoted = "\"";
    quoted.append(name).append("\"");
    return quoted;
}

} // namespace

std::string PosixShellWord(std::string_view word) {
    std::string quoted = "'";
    for (const char c : word) {
        // Nothing can be escaped inside single quotes, so the word is closed, \' is written and a
        // new quote opened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string PosixShellLine(std::string_view folder, const std::vector<std::string>& arguments) {
    std::string line = "cd " + PosixShellWord(NotAnOption(folder)) + " &&";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += ' ';
        // Only the program gets "./"; a later argument such as -c must stay a switch.
        line += PosixShellWord(i == 0 ? NotAnOption(arguments[i]) : arguments[i]);
    }
    return line;
}

std::optional<std::string> CmdArgument(std::string_view argument) {
    if (HoldsAny(argument, kLineBreakOrNul))
        return std::nullopt;
    // The runtime's form, always in quotes (QuotedCommandLine leaves a plain word bare, and
    // cmd's escapes below are written for the quoted form): each quote as \" with the
    // backslashes before it doubled, and a run of backslashes before the closing quote doubled.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        // The run before the quote has already been copied once, so adding it again plus one turns
        // two backslashes into five.
        if (c == '"')
            quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    quoted.append(backslashes, '\\');
    quoted += '"';
    std::string escaped;
    for (const char c : quoted) {
        // The second layer: a"b, by now "a\"b", comes out as ^"a\^"b^".
        if (HoldsAny(std::string_view(&c, 1), "\"%!^&|<>()"))
            escaped += '^';
        escaped += c;
    }
    return escaped;
}

std::optional<std::string> CmdLine(std::string_view folder,
                                   const std::vector<std::string>& arguments) {
    const auto quotedFolder = CmdFileName(folder);
    if (!quotedFolder || arguments.empty())
        return std::nullopt;
    const auto program = CmdFileName(arguments[0]);
    if (!program)
        return std::nullopt;
    const bool share = folder.starts_with("\\\\") || folder.starts_with("//");
    std::string line = (share ? "pushd " : "cd /d ") + *quotedFolder + " && " + *program;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto word = CmdArgument(arguments[i]);
        if (!word)
            return std::nullopt;
        line += ' ';
        line += *word;
    }
    return line;
}

} // namespace vantrel::core

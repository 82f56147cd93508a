#include "core/quoted_command_line.hpp"

#include <cstddef>
#include <string_view>
#include <utility>

namespace vantrel::core {

CommandLine CommandLineOf(std::vector<std::string> arguments) {
    CommandLine commandLine;
    commandLine.text = QuotedCommandLine(arguments);
    commandLine.arguments = std::move(arguments);
    return commandLine;
}

namespace {

bool NeedsQuotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

void AppendQuoted(std::string& line, std::string_view argument) {
    if (!NeedsQuotes(argument)) {
        line += argument;
        return;
    }
    line += '"';
    std::size_t backslashes = 0; // the run of backslashes just copied
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            // The run so far, doubled, then an escaped quote.
            line.append(backslashes + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        line += c;
    }
    // A run before the closing quote is doubled, so that the quote still closes.
    line.append(backslashes, '\\');
    line += '"';
}

} // namespace

std::string QuotedCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first)
            line += ' ';
        first = false;
        AppendQuoted(line, argument);
    }
    return line;
}

} // namespace vantrel::core

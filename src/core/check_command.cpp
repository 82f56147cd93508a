#include "core/check_command.hpp"

#include "core/command_line.hpp"

#include <utility>

namespace vantrel::core {

CommandLine MakeCheckCommandLine(std::string_view option, std::string_view path) {
    CommandLine line;
    line.text.reserve(option.size() + path.size() + 8);
    // "--" ends perl's options: a script whose name begins with "-" (say "-e...") is still
    // read as a script, never taken for options whose text perl would run.
    line.text.append("perl ").append(option).append(" -- \"").append(path).append("\"");

    // The option may hold several words (or none); each is an argument of its own, while the
    // path is handed over whole, whatever blanks or quotes it holds.
    line.arguments.emplace_back("perl");
    for (std::string& word : SplitCommandLine(option)) {
        line.arguments.push_back(std::move(word));
    }
    line.arguments.emplace_back("--");
    line.arguments.emplace_back(path);
    return line;
}

CommandLine CommandLineFromText(std::string_view text) {
    return CommandLine{std::string(text), SplitCommandLine(text)};
}

} // namespace vantrel::core

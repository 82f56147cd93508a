#include "platform/qt/file_filter.hpp"

#include <cstddef>

namespace vantrel::platform::qt {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The patterns of one file type, separated by blanks as Qt lists them; empty when there is
// none.
std::string QtPatterns(const std::string& patterns) {
    std::string joined;
    for (const std::string& piece : Split(patterns, ';')) {
        std::string pattern = Trimmed(piece);
        if (pattern.empty())
            continue;
        if (pattern == "*.*")
            pattern = "*";
        if (!joined.empty())
            joined += ' ';
        joined += pattern;
    }
    return joined;
}

} // namespace

std::vector<std::string> NameFiltersFromFilter(const std::string& filter) {
    std::vector<std::string> nameFilters;
    if (filter.empty())
        return nameFilters;
    const std::vector<std::string> pieces = Split(filter, '|');
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        const std::string patterns = QtPatterns(pieces[i + 1]);
        if (patterns.empty())
            continue;
        const std::string& description = pieces[i];
        nameFilters.push_back(description.empty() ? "(" + patterns + ")"
                                                  : description + " (" + patterns + ")");
    }
    return nameFilters;
}

} // namespace vantrel::platform::qt

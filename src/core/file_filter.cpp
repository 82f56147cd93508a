/*
 * Cuts a filter at its bars, then each pattern list at its semicolons, working on views of the
 * filter and copying only what goes into the result.
 */
#include "core/file_filter.hpp"

namespace vantrel::core {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator `end` is npos, and the huge length makes substr take the
        // whole rest. Adjacent separators give an empty piece.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::vector<FileType> FileTypesOfFilter(std::string_view filter) {
    std::vector<FileType> types;
    if (filter.empty())
        return types;
    const std::vector<std::string_view> pieces = Split(filter, '|');
    // "A|*.a|B" gives three pieces; the loop ends at i = 2, so B offers nothing.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        FileType type{std::string(pieces[i]), {}};
        for (const std::string_view piece : Split(pieces[i + 1], ';'))
            if (const std::string_view pattern = Trimmed(piece); !pattern.empty())
                type.patterns.emplace_back(pattern);
        if (!type.patterns.empty())
            types.push_back(std::move(type));
    }
    return types;
}

} // namespace vantrel::core

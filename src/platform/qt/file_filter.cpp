/*
 * Rewrites each file type of a filter text as one Qt name filter, keeping the order of the types.
 */
#include "platform/qt/file_filter.hpp"

#include "core/file_filter.hpp"

namespace vantrel::platform::qt {

std::vector<std::string> NameFiltersFromFilter(const std::string& filter) {
    std::vector<std::string> nameFilters;
    for (const core::FileType& type : core::FileTypesOfFilter(filter)) {
        std::string patterns;
        for (const std::string& pattern : type.patterns) {
            if (!patterns.empty())
                patterns += ' ';
            patterns += pattern == "*.*" ? "*" : pattern;
        }
        // Without a description only the bracketed patterns remain: *.c and *.h give "(*.c *.h)",
        // with no blank in front.
        nameFilters.push_back(type.description.empty() ? "(" + patterns + ")"
                                                       : type.description + " (" + patterns + ")");
    }
    return nameFilters;
}

} // namespace vantrel::platform::qt

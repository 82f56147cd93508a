// The open dialog's filter as the program writes it: "Perl scripts|*.cgi;*.pl|All|*.*".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

// One choice of the dialog's file-type list.
struct FileType {
    std::string description;
    std::vector<std::string> patterns;
    friend bool operator==(const FileType&, const FileType&) = default;
};

// The file types `filter` offers, in order: pairs of a description and its patterns,
// separated by bars; the patterns separated by semicolons, blanks around each dropped. A pair
// without a pattern, and a last description without its patterns, offer no file type and are
// left out. How a pattern is written ("*.*" for every file) is the dialog's business.
std::vector<FileType> FileTypesOfFilter(std::string_view filter);

} // namespace vantrel::core

#include <gtest/gtest.h>

#include "core/file_filter.hpp"

namespace vantrel::core {
namespace {

TEST(FileTypesOfFilter, PairsOfADescriptionAndItsPatterns) {
    struct Case {
        const char* filter;
        std::vector<FileType> types;
    };
    const Case cases[] = {
        {"Perl scripts|*.cgi;*.pl", {{"Perl scripts", {"*.cgi", "*.pl"}}}},
        {"Perl|*.pl|Text|*.txt", {{"Perl", {"*.pl"}}, {"Text", {"*.txt"}}}},
        // Blanks around a pattern and empty patterns are dropped; the description is kept
        // as written.
        {"Perl | *.cgi ; *.pl ;", {{"Perl ", {"*.cgi", "*.pl"}}}},
        {"Perl|\t*.pl\t", {{"Perl", {"*.pl"}}}},
        {"All files|*.*", {{"All files", {"*.*"}}}},
        {"|*.pl", {{"", {"*.pl"}}}},
        {"スクリプト|*.pl", {{"スクリプト", {"*.pl"}}}},
        // Nothing to offer: no type at all, a type without patterns, a dangling description.
        {"", {}},
        {"Perl", {}},
        {"Perl|", {}},
        {"Empty|;  ;|Perl|*.pl|Dangling", {{"Perl", {"*.pl"}}}},
        {"||", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTypesOfFilter(c.filter), c.types) << c.filter;
}

} // namespace
} // namespace vantrel::core

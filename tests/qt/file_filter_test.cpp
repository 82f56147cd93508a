#include <gtest/gtest.h>

#include "platform/qt/file_filter.hpp"

namespace vantrel::platform::qt {
namespace {

struct FilterCase {
    const char* filter;
    std::vector<std::string> nameFilters;
};

TEST(NameFiltersFromFilter, ConvertsEachTypeToQtNotation) {
    const FilterCase cases[] = {
        {"Perl scripts|*.cgi;*.pl", {"Perl scripts (*.cgi *.pl)"}},
        {"Perl|*.pl|Text|*.txt", {"Perl (*.pl)", "Text (*.txt)"}},
        {"Perl| *.cgi ; *.pl ;", {"Perl (*.cgi *.pl)"}},
        {"All files|*.*", {"All files (*)"}},
        {"|*.pl", {"(*.pl)"}},
        {"スクリプト|*.pl", {"スクリプト (*.pl)"}},
        // Nothing to list: no type at all, a type without patterns, a dangling description.
        {"", {}},
        {"Perl", {}},
        {"Empty|;|Perl|*.pl|Dangling", {"Perl (*.pl)"}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(NameFiltersFromFilter(c.filter), c.nameFilters) << c.filter;
}

} // namespace
} // namespace vantrel::platform::qt

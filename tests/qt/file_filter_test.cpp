// How the file types of the open dialog's filter are written for Qt; which types a filter
// holds is tested with the core.
#include <gtest/gtest.h>

#include "platform/qt/file_filter.hpp"

namespace vantrel::platform::qt {
namespace {

TEST(NameFiltersFromFilter, WritesEachTypeInQtNotation) {
    struct Case {
        const char* filter;
        std::vector<std::string> nameFilters;
    };
    const Case cases[] = {
        {"Perl scripts|*.cgi;*.pl", {"Perl scripts (*.cgi *.pl)"}},
        {"Perl|*.pl|Text|*.txt", {"Perl (*.pl)", "Text (*.txt)"}},
        {"All files|*.*;*.pl", {"All files (* *.pl)"}},
        {"|*.pl", {"(*.pl)"}},
        {"Empty|;|Dangling", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameFiltersFromFilter(c.filter), c.nameFilters) << c.filter;
}

} // namespace
} // namespace vantrel::platform::qt

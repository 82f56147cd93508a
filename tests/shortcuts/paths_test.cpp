#include "core/paths.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

TEST(FolderOf, KeepsEverythingUpToTheLastSeparatorOfEitherKind) {
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
        {"/opt/vantrel/vantrel", "/opt/vantrel/"},
        {R"(C:\Program Files\Vantrel\Vantrel.exe)", R"(C:\Program Files\Vantrel\)"},
        {R"(C:\tools/mixed\Vantrel.exe)", R"(C:\tools/mixed\)"},
        {R"(C:/tools\mixed/Vantrel.exe)", R"(C:/tools\mixed/)"},
        {"/vantrel", "/"},
        {"/opt/vantrel/", "/opt/vantrel/"},
        {"/opt/perlの文法チェック/vantrel", "/opt/perlの文法チェック/"},
        {"/opt/a.b/vantrel", "/opt/a.b/"},
        {"vantrel", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    }
}

} // namespace
} // namespace vantrel::core

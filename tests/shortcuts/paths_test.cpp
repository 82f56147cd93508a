/*
 * Pins down how `FolderOf` cuts a path after its last separator, with the set of separators chosen
 * by the caller. The separator stays on the folder, and a path without one gives an empty folder.
 */
#include "core/paths.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

TEST(FolderOf, WindowsPathsSeparateAtEitherKind) {
    // The last separator of either kind decides, whichever kinds come before it; a path that
    // already ends in one comes back whole.
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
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
        EXPECT_EQ(FolderOf(c.path, kWindowsPathSeparators), c.folder) << c.path;
    }
}

TEST(FolderOf, LinuxPathsSeparateAtSlashOnly) {
    // A backslash is an ordinary character of a name here, so /opt/odd\name lies in /opt/, and
    // back\slash has no folder.
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
        {"/opt/vantrel/vantrel", "/opt/vantrel/"},
        {R"(/opt/odd\name)", "/opt/"},
        {R"(/opt/a\b/c\d)", R"(/opt/a\b/)"},
        {R"(back\slash)", ""},
        {"/vantrel", "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path, kPosixPathSeparators), c.folder) << c.path;
    }
}

} // namespace
} // namespace vantrel::core

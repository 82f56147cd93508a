#include "core/file_url.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

TEST(FileUrl, WritesEveryByteOfTheNameThatCouldBeReadOtherwise) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/a.pl", "file:///home/u/a.pl"},
        {"/home/u/my script.pl", "file:///home/u/my%20script.pl"},
        // Read as a scheme or an option when not made absolute and encoded.
        {"/w/v1:test.pl", "file:///w/v1%3Atest.pl"},
        {"/w/-x.pl", "file:///w/-x.pl"},
        // What an address would read as its own parts.
        {"/w/50%#1?.pl", "file:///w/50%25%231%3F.pl"},
        {"/w/\"q\" 'a'.pl", "file:///w/%22q%22%20%27a%27.pl"},
        // UTF-8 and bytes that are not: each byte as it is.
        {"/w/\xE6\x97\xA5.pl", "file:///w/%E6%97%A5.pl"},
        {"/w/\xFF\xFE.pl", "file:///w/%FF%FE.pl"},
        {std::string("/w/a\nb\0c.pl", 11), "file:///w/a%0Ab%00c.pl"},
    };
    for (const auto& [path, url] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FileUrl(path), url);
    }
}

} // namespace
} // namespace vantrel::core

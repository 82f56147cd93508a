// The entry text read back by the reader in desktop_entry_reader.cpp, which follows the
// format's rules on its own.
#include "core/desktop_entry.hpp"

#include "desktop_entry_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using testing::ExecArguments;
using testing::ReadDesktopEntry;
using testing::UnescapeString;

// Paths that each break a naive writer in their own way.
const std::string kAwkwardTexts[] = {
    "/usr/bin/vantrel",
    "/opt/with blanks/vantrel",
    " leading and trailing blanks ",
    "/a\"double\"quote/v",
    "/a'single'quote/v",
    "/a`backtick`/v",
    "/dollar$HOME/v",
    "/back\\slash\\/v",
    "/percent%F/100%%/v",
    "/tab\there/line\nbreak/return\r/v",
    "/shell;&|<>()*?~#/v",
    "/perlの文法チェック/ｖａｎｔｒｅｌ",
    "\\s\\n\\\\",
    "",
};

TEST(QuoteExecArgument, QuotesAndEscapesOnlyWhatTheExecRulesName) {
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"/usr/bin/vantrel", R"("/usr/bin/vantrel")"},
        {"/a b/v", R"("/a b/v")"},
        {R"(/"`$\/v)", R"("/\"\`\$\\/v")"},
        {"/100%/v", R"("/100%%/v")"},
        {"/'~;&|*?#()<>/v", R"("/'~;&|*?#()<>/v")"},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
    }
}

TEST(EscapeDesktopString, EscapesBackslashControlsAndBlanksAtTheEnds) {
    const struct {
        std::string value;
        std::string escaped;
    } cases[] = {
        {"plain text", "plain text"},
        {R"(a\b)", R"(a\\b)"},
        {"a\nb\tc\rd", R"(a\nb\tc\rd)"},
        {"  two blanks each end  ", R"(\s two blanks each end \s)"},
        {" ", R"(\s)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeDesktopString(c.value), c.escaped) << c.value;
    }
}

TEST(DesktopEntryText, WritesTheFullEntry) {
    DesktopEntry entry;
    entry.name = "perlの文法チェック";
    entry.program = "/opt/my tools/vantrel";
    entry.icon = "vantrel";
    entry.mimeTypes = {"application/x-perl", "text/x-perl"};
    EXPECT_EQ(DesktopEntryText(entry), "[Desktop Entry]\n"
                                       "Type=Application\n"
                                       "Name=perlの文法チェック\n"
                                       "Comment=\n"
                                       "Exec=\"/opt/my tools/vantrel\" %f\n"
                                       "Icon=vantrel\n"
                                       "MimeType=application/x-perl;text/x-perl;\n"
                                       "Terminal=false\n");
    entry.workingDirectory = "/srv/scripts";
    entry.mimeTypes.clear();
    const auto keys = ReadDesktopEntry(DesktopEntryText(entry));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->at("Path"), "/srv/scripts");
    EXPECT_FALSE(keys->contains("MimeType"));
}

TEST(DesktopEntryText, EveryTextReadsBackAsItWasGiven) {
    const std::vector<std::string> files = {"/home/u/my script.pl", "/tmp/100% $x.pl"};
    for (const auto& text : kAwkwardTexts) {
        DesktopEntry entry;
        entry.name = text;
        entry.comment = text;
        entry.program = text;
        entry.icon = text;
        entry.workingDirectory = text;
        const auto keys = ReadDesktopEntry(DesktopEntryText(entry));
        ASSERT_TRUE(keys) << text;
        for (const char* key : {"Name", "Comment", "Icon"}) {
            EXPECT_EQ(UnescapeString(keys->at(key)), text) << key << " of " << text;
        }
        if (!text.empty()) {
            EXPECT_EQ(UnescapeString(keys->at("Path")), text) << text;
        }
        const auto exec = UnescapeString(keys->at("Exec"));
        ASSERT_TRUE(exec) << text;
        // Several files chosen: each start of the program gets one of them, never all joined.
        const std::vector<std::string> expected = {text, files.front()};
        EXPECT_EQ(ExecArguments(*exec, files), expected) << *exec;
    }
}

// The reader must refuse what a careless writer produces, or the test above proves nothing.
TEST(DesktopEntryReader, RefusesExecLinesThatBreakTheRules) {
    const std::vector<std::string> files = {"/f"};
    for (const char* exec : {
             R"(/a\ b/v %F)",     // backslash outside quotes
             R"("/a$HOME/v" %F)", // unescaped dollar inside quotes
             R"("/a`x`/v" %F)",   // unescaped backtick inside quotes
             R"("/a\b/v" %F)",    // backslash before an ordinary character
             R"("/100%/v" %F)",   // lone percent sign
             R"("/v %F)",         // unterminated quote
             R"(/v;x %F)",        // reserved character outside quotes
             R"("/v" "%F")",      // field code inside quotes
         }) {
        EXPECT_FALSE(ExecArguments(exec, files)) << exec;
    }
    EXPECT_FALSE(UnescapeString(R"(a\qb)"));
    EXPECT_FALSE(ReadDesktopEntry("[Desktop Entry]\nName=a\nName=b\n"));
}

} // namespace
} // namespace vantrel::core

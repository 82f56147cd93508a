/*
 * Checks how an editor's command line is cut into a program and its arguments, with the file and
 * line put in. One table drives EditorArguments and compares the whole vector, so the number of
 * words, their order and empty words all count. A second test holds the commands that name no
 * program, which must give an empty optional instead of an empty vector.
 */
#include "core/editor_command.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using Arguments = std::vector<std::string>;

// C:\Users\太郎\my script.pl
constexpr const char* kWindowsFile = "C:\\Users\\\xE5\xA4\xAA\xE9\x83\x8E\\my script.pl";

TEST(EditorArguments, FillsTheFileAndLineIntoEachWord) {
    struct Case {
        const char* name;
        const char* command;
        const char* file;
        int line;
        Arguments arguments;
    };
    // The results are those of cutting into words first and filling afterwards, so an unquoted %f
    // stays one argument even though kWindowsFile holds a blank. Percent signs are read from left
    // to right: in "%%%f" the first two give "%" and the rest gives the file, hence "%/a.pl". The
    // file is added at the end only when no %f was filled, and a line below 1 counts as 1.
    const Case cases[] = {
        {"VS Code", R"(code -g "%f:%l")", "/home/u/a b.pl", 3, {"code", "-g", "/home/u/a b.pl:3"}},
        {"gedit", R"(gedit +%l "%f")", "/home/u/a.pl", 12, {"gedit", "+12", "/home/u/a.pl"}},
        {"Notepad++",
         R"(notepad++ -n%l "%f")",
         kWindowsFile,
         7,
         {"notepad++", "-n7", kWindowsFile}},
        {"program path with blanks and backslashes",
         R"("C:\Program Files\Notepad++\notepad++.exe" -n%l %f)",
         kWindowsFile,
         7,
         {R"(C:\Program Files\Notepad++\notepad++.exe)", "-n7", kWindowsFile}},
        {"Japanese command and tabs",
         "\xE3\x82\xA8\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xBF\t--line\t%l\t%f",
         "/a.pl",
         1,
         {"\xE3\x82\xA8\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xBF", "--line", "1", "/a.pl"}},
        // A file name is one argument whatever it holds, and nothing in it is read again.
        {"file name that reads like code",
         "ed %f",
         R"(/home/u/x"; rm -rf ~; echo "$(id) `id` %l %f %%.pl)",
         5,
         {"ed", R"(/home/u/x"; rm -rf ~; echo "$(id) `id` %l %f %%.pl)"}},
        {"several %f", "diff %f %f.orig", "/a b.pl", 1, {"diff", "/a b.pl", "/a b.pl.orig"}},
        {"%% is a percent sign", "ed 100%% %%f %%%f", "/a.pl", 1, {"ed", "100%", "%f", "%/a.pl"}},
        {"a lone % stays",
         "ed 100% %x %F %L %f %",
         "/a.pl",
         2,
         {"ed", "100%", "%x", "%F", "%L", "/a.pl", "%"}},
        {"no %f: the file comes last", "gedit", "/a b.pl", 4, {"gedit", "/a b.pl"}},
        {"only %l", "vim +%l", "/a.pl", 4, {"vim", "+4", "/a.pl"}},
        {"a %%f is no %f", "ed %%f", "/a.pl", 4, {"ed", "%f", "/a.pl"}},
        {"quotes group and vanish", R"(e"d" "a b"c)", "/a.pl", 1, {"ed", "a bc", "/a.pl"}},
        {"a quoted empty word is kept", R"(ed "" %f "")", "/a.pl", 1, {"ed", "", "/a.pl", ""}},
        {"an unclosed quote runs to the end", R"(ed "-x %f)", "/a.pl", 1, {"ed", "-x /a.pl"}},
        {"blanks around", "  ed   %f  ", "/a.pl", 1, {"ed", "/a.pl"}},
        {"line below 1", "ed +%l %f", "/a.pl", 0, {"ed", "+1", "/a.pl"}},
        {"negative line", "ed +%l %f", "/a.pl", -5, {"ed", "+1", "/a.pl"}},
        {"empty file name", "ed %f", "", 1, {"ed", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Arguments> arguments = EditorArguments(c.command, c.file, c.line);
        // Leaves the test on an empty optional, because the next line dereferences it.
        ASSERT_TRUE(arguments.has_value());
        EXPECT_EQ(*arguments, c.arguments);
    }
}

// No program: the caller hands the file to the system instead.
TEST(EditorArguments, NoProgramGivesNoCommand) {
    // The last two begin with a quoted empty word. An empty program name counts as none, even when
    // %f follows it.
    for (const char* command : {"", "   ", "\t\r\n", R"("" %f)", R"("")"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(EditorArguments(command, "/a.pl", 1).has_value());
    }
}

} // namespace
} // namespace vantrel::core

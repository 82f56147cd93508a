// A child's output becomes the program's text line by line: a line of well-formed UTF-8 (a
// UTF-8 script's own text, quoted by perl) stays as it is, any other line is read in the ANSI
// code page (the script's path, perl's own words).
#include "platform/child_output_text.hpp"
#include "platform/win32/wide_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::platform {
namespace {

TEST(ChildOutputTextTest, EachLineIsUtf8WhereItIsWellFormedAndTheCodePageElsewhere) {
    const std::string utf8Line =
        "syntax error at x.pl line 2, near \"\xE6\x97\xA5\xE6\x9C\xAC\"\r\n";
    const std::string codePageLine = "C:\\\xE9\\x.pl had compilation errors.\n";
    const std::string plainLine = "x.pl syntax OK";
    const std::string text = TextOfChildOutput(utf8Line + codePageLine + plainLine);
    EXPECT_EQ(text, utf8Line + win32::Utf8FromAnsi(codePageLine) + plainLine);
    // The code page's reading of the UTF-8 line would have changed it.
    EXPECT_NE(win32::Utf8FromAnsi(utf8Line), utf8Line);
    EXPECT_LE(text.size(), MostTextOfChildOutput(utf8Line + codePageLine + plainLine));
}

} // namespace
} // namespace vantrel::platform

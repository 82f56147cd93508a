/*
 * Checks the conversions between UTF-8, UTF-16 and the ANSI code page against fixed pairs of
 * strings. The ANSI test picks its sample beyond ASCII by the code page of the running system.
 */
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::platform::win32 {
namespace {

using namespace std::string_literals;

TEST(WideTextTest, ConvertsBetweenUtf8AndUtf16BothWays) {
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    // The last pair needs its s suffix: as a plain literal it would end at the NUL and hold one
    // character instead of three.
    const Case cases[] = {
        {"", L""},
        {"C:\\scripts\\a b.pl", L"C:\\scripts\\a b.pl"},
        {"日本語のフォルダ\\é.pl", L"\u65E5\u672C\u8A9E\u306E\u30D5\u30A9\u30EB\u30C0\\\u00E9.pl"},
        {"\xF0\x9F\x90\xAA", L"\xD83D\xDC2A"}, // beyond 16 bits: a surrogate pair
        {"a\0b"s, L"a\0b"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(Utf8FromWide(c.utf16), c.utf8);
    }
}

TEST(WideTextTest, ReplacesWhatCannotBeConverted) {
    // The byte FF never occurs in UTF-8, and D800 is half a surrogate pair; both become U+FFFD,
    // which is EF BF BD in UTF-8.
    EXPECT_EQ(WideFromUtf8("a\xFFz"), L"a\xFFFDz");
    EXPECT_EQ(Utf8FromWide(L"a\xD800z"), "a\xEF\xBF\xBDz");
}

TEST(WideTextTest, ReadsBytesInTheAnsiCodePage) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const std::vector<Case> ascii = {{"", ""}, {"x.pl syntax OK\r\n", "x.pl syntax OK\r\n"}};
    for (const Case& c : ascii) {
        EXPECT_EQ(Utf8FromAnsi(c.bytes), c.utf8);
    }
    const UINT codePage = ::GetACP();
    Case beyondAscii;
    if (codePage == 1252) {
        beyondAscii = {"\xE9t\xE9 \x80", "été €"};
    } else if (codePage == 932) {
        // The second character is 96 7B: read byte by byte, its 7B would come out as "{".
        beyondAscii = {"\x93\xFA\x96\x7B\x8C\xEA\\x.pl", "日本語\\x.pl"}; // a trail byte 0x7B
    } else {
        GTEST_SKIP() << "no bytes beyond ASCII known for code page " << codePage;
    }
    EXPECT_EQ(Utf8FromAnsi(beyondAscii.bytes), beyondAscii.utf8);
}

} // namespace
} // namespace vantrel::platform::win32

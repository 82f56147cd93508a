// The command line as the system hands it over, in UTF-16, split by the program's rules. The
// runner's tests split a child's real command line the same way.
#include "platform/win32/program_arguments_win32.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::platform::win32 {
namespace {

TEST(ProgramArgumentsWin32Test, SplitsTheWideLineAsUtf8) {
    struct Case {
        std::wstring line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        // A script sent to the program: its path in quotes, blanks and Japanese in it.
        {L"\"C:\\Program Files\\Vantrel\\Vantrel.exe\" "
         L"\"C:\\\u30B9\u30AF\u30EA\u30D7\u30C8\\a b.pl\"",
         {"C:\\Program Files\\Vantrel\\Vantrel.exe", "C:\\スクリプト\\a b.pl"}},
        // Quotes group and are removed; a backslash escapes nothing; an empty pair is no
        // argument.
        {L"Vantrel.exe\tC:\\\"my \u65E5\u672C\"\\x.pl \"C:\\dir\\\" \"\"",
         {"Vantrel.exe", "C:\\my 日本\\x.pl", "C:\\dir\\"}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(SplitWideCommandLine(c.line), c.arguments);
    }
}

} // namespace
} // namespace vantrel::platform::win32

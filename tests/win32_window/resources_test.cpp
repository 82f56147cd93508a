// The resources the program file carries: the version record and the pictures' names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/toolkit_win32_system.hpp"

namespace vantrel::testing {
namespace {

// Both tests read the resources of the running test program itself. This helper finds the
// program's own path and copies its version record into a buffer. A missing or unreadable record
// gives an empty vector, which the version test rules out before it queries anything.
std::vector<BYTE> VersionRecordOfThisProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<BYTE> record(::GetFileVersionInfoSizeW(path, &ignored));
    if (record.empty() ||
        !::GetFileVersionInfoW(path, 0, static_cast<DWORD>(record.size()), record.data()))
        record.clear();
    return record;
}

TEST(VersionRecord, JapaneseRecordWithTheProgramsVersions) {
    std::vector<BYTE> record = VersionRecordOfThisProgram();
    ASSERT_FALSE(record.empty());

    // VerQueryValueW points this into the record's buffer instead of copying, so the record must
    // outlive each use of it.
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each half packs two 16-bit numbers: 0x00010000 is 1.0 and 0x00010001 is 1.1, together
    // 1.0.1.1.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00010001u);

    ASSERT_TRUE(::VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are exactly one pair of WORDs, language then code page, so the record has a
    // single translation.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0411);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 932);

    struct Text {
        const wchar_t* name;
        const wchar_t* expected;
    };
    for (const Text& text : {Text{L"FileVersion", L"1.0.1.1"}, Text{L"ProductVersion", L"1.0.0.0"},
                             Text{L"ProductName", L"Vantrel"}}) {
        // The block's name is that pair in hexadecimal: 0411, then 03A4 for 932.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\041103A4\\") + text.name;
        ASSERT_TRUE(::VerQueryValueW(record.data(), query.c_str(), &value, &length)) << query;
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)), text.expected) << query;
    }
}

// The program's main icon is the first icon group, the one the shell shows for the file.
TEST(ProgramIcon, IsTheFirstIconGroup) {
    // Stays empty when there is no icon group, which fails the comparison below.
    std::wstring first;
    ::EnumResourceNamesW(
        nullptr, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<std::wstring*>(found) =
                IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<UINT_PTR>(name))
                                     : std::wstring(name);
            // Stops the enumeration after one name, so later groups cannot overwrite it.
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    EXPECT_EQ(first, L"MAINICON");
}

} // namespace
} // namespace vantrel::testing

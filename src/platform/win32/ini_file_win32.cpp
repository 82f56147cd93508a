// The settings-file service on Windows: the system's own profile service, one call per read
// or store, in UTF-16.
//
// What the system adds to the rules of ini_file.hpp:
//  - A new file is text in the ANSI code page: a character that the code page lacks is
//    stored as the code page's substitute.
//  - The system drops the blanks at the end of a default before handing it back.
//  - A path that names no folder is looked up in the Windows folder; the program always
//    gives a full path.
//  - A value read with its quotes (ReadProfileStoredString) comes from the system's copy of
//    the whole section, which keeps them; the section is at most 32,767 UTF-16 units.
//  - The system gives at most 2047 UTF-16 units of a value, which may be more than
//    kMaxProfileValueBytes bytes of UTF-8: the UTF-8 text is cut by the same rule as on the
//    other systems (core::CutUtf8). Each unit is at least one byte of UTF-8, so the system's
//    units hold every character that the rule keeps, and the result is the same. Where the
//    system's cut falls between the two halves of a surrogate pair, the lone first half is
//    dropped before the conversion: the rule would not keep that character either.
#include "platform/ini_file.hpp"

#include "core/profile_text.hpp"
#include "core/utf8_cut.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

// The system names its call for the user's own profile so, which would rename ours.
#undef WriteProfileString

namespace vantrel::platform {
namespace {

using win32::Utf8FromWide;
using win32::WideFromUtf8;

// The result buffer: the longest value and its terminator.
constexpr DWORD kResultUnits = 2048;

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The longest section the system hands back, and its two terminators.
constexpr DWORD kSectionUnits = 32767 + 2;

} // namespace

std::string ReadProfileString(const std::string& filePath, const std::string& section,
                              const std::string& key, const std::string& defaultValue) {
    std::wstring result(kResultUnits, L'\0');
    DWORD length =
        ::GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                   WideFromUtf8(defaultValue).c_str(), result.data(), kResultUnits,
                                   WideFromUtf8(filePath).c_str());
    // A value cut short fills the buffer up to its terminator.
    if (length == kResultUnits - 1 && IsHighSurrogate(result[length - 1])) {
        --length;
    }
    result.resize(length);
    std::string value = Utf8FromWide(result);
    value.resize(core::CutUtf8(value, kMaxProfileValueBytes).size());
    return value;
}

std::string ReadProfileStoredString(const std::string& filePath, const std::string& section,
                                    const std::string& key, const std::string& defaultValue) {
    std::wstring lines(kSectionUnits, L'\0');
    const DWORD length = ::GetPrivateProfileSectionW(WideFromUtf8(section).c_str(), lines.data(),
                                                     kSectionUnits, WideFromUtf8(filePath).c_str());
    lines.resize(length);
    // "key=value" lines, each ended by a NUL: read by the same rules as a file's text (the
    // first key of the name counts, names without regard to ASCII case, blanks dropped).
    std::replace(lines.begin(), lines.end(), L'\0', L'\n');
    const std::string text = "[s]\n" + Utf8FromWide(lines);
    const std::optional<std::string_view> value = core::profile::FindStoredValue(text, "s", key);
    return std::string(core::CutUtf8(value ? *value : defaultValue, kMaxProfileStoredBytes));
}

// What the file cannot hold on one line is refused before the system sees it: the system
// would write a line break into the file as it stands, and would cut a text at a NUL.
bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (!core::profile::CanStore(section, key, value)) {
        return false;
    }
    return ::WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                        WideFromUtf8(value).c_str(),
                                        WideFromUtf8(filePath).c_str()) != FALSE;
}

} // namespace vantrel::platform

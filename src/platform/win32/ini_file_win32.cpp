// The settings-file service on Windows: the system's own profile service, one call per read
// or store, in UTF-16.
//
// What the system adds to the rules of ini_file.hpp:
//  - A new file is text in the ANSI code page: a character that the code page lacks is
//    stored as the code page's substitute.
//  - The system drops the blanks at the end of a default before handing it back.
//  - A path that names no folder is looked up in the Windows folder; the program always
//    gives a full path.
//  - The system gives at most 2047 UTF-16 units of a value. Each unit is at least one byte
//    of UTF-8, so they hold at least the first kMaxProfileValueBytes bytes of the value's
//    UTF-8 text, and cutting that text to kMaxProfileValueBytes bytes gives what the other
//    systems give. Only where the system's cut falls between the two halves of a surrogate
//    pair is the lone first half dropped; when the 2046 units before it are all ASCII, the
//    result is then one byte short (the pair's first byte, which the others end with).
#include "platform/ini_file.hpp"

#include "platform/profile_text.hpp"
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <string>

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
    if (value.size() > kMaxProfileValueBytes) {
        value.resize(kMaxProfileValueBytes);
    }
    return value;
}

// What the file cannot hold on one line is refused before the system sees it: the system
// would write a line break into the file as it stands, and would cut a text at a NUL.
bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (!profile::CanStore(section, key, value)) {
        return false;
    }
    return ::WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                        WideFromUtf8(value).c_str(),
                                        WideFromUtf8(filePath).c_str()) != FALSE;
}

} // namespace vantrel::platform

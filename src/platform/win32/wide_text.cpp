// The conversions go through MultiByteToWideChar and WideCharToMultiByte, which count in
// int: a text whose source or result would not fit raises std::length_error.
#include "platform/win32/wide_text.hpp"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace vantrel::platform::win32 {

namespace {

[[noreturn]] void TooLong() {
    throw std::length_error("text too long to convert");
}

template <typename Text> int LengthOf(const Text& text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        TooLong();
    }
    return static_cast<int>(text.size());
}

std::wstring WideFrom(UINT codePage, std::string_view bytes) {
    const int length = LengthOf(bytes);
    if (length == 0) {
        return {};
    }
    // Without flags the only failure left is a result beyond the int range.
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
        TooLong();
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
    return wide;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text) {
    return WideFrom(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text) {
    const int length = LengthOf(text);
    if (length == 0) {
        return {};
    }
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        TooLong();
    }
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::string Utf8FromAnsi(std::string_view bytes) {
    return Utf8FromWide(WideFrom(CP_ACP, bytes));
}

} // namespace vantrel::platform::win32

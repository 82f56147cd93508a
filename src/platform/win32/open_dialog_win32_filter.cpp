/*
 * Builds the open dialog's filter text by joining each type's patterns with semicolons and ending
 * every description and pattern list with a NUL.
 */
#include "platform/win32/open_dialog_win32_filter.hpp"

#include "core/file_filter.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {

std::wstring SystemFilter(std::string_view filter) {
    std::wstring system;
    for (const core::FileType& type : core::FileTypesOfFilter(filter)) {
        std::string patterns;
        for (const std::string& pattern : type.patterns)
            patterns += (patterns.empty() ? "" : ";") + pattern;
        system += WideFromUtf8(type.description) + L'\0';
        system += WideFromUtf8(patterns) + L'\0';
    }
    // Without a file type the text must stay empty, since the dialog passes a null filter only
    // then.
    if (!system.empty())
        system += L'\0';
    return system;
}

} // namespace vantrel::platform::win32

#include "platform/win32/open_dialog_win32_filter.hpp"

#include <vector>

#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {

std::wstring SystemFilter(std::string_view filter) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = filter.find('|', start);
        pieces.push_back(filter.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    std::wstring system;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        system += WideFromUtf8(pieces[i]) + L'\0';
        system += WideFromUtf8(pieces[i + 1]) + L'\0';
    }
    if (!system.empty())
        system += L'\0';
    return system;
}

} // namespace vantrel::platform::win32

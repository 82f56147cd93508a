// The file open dialog.
#include "platform/toolkit.hpp"
#include "platform/win32/toolkit_win32_system.hpp"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/win32/open_dialog_win32_filter.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::platform::toolkit {
namespace {

// Room for the longest path the system's file functions take.
constexpr std::size_t kFileNameRoom = 32768;

} // namespace

// A typed name is taken whether or not such a file or its folder exists; the dialog may
// change the program's current folder; the name box starts with the last confirmed choice.
bool ExecuteOpenDialog(const TForm* owner, TOpenDialog& dialog) {
    const std::wstring filter = win32::SystemFilter(dialog.Filter);
    std::vector<wchar_t> fileName(kFileNameRoom, L'\0');
    const std::wstring lastChoice = win32::WideFromUtf8(dialog.FileName);
    if (lastChoice.size() < fileName.size())
        lastChoice.copy(fileName.data(), lastChoice.size());

    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = win32::VisibleWindowOf(owner);
    settings.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    settings.nFilterIndex = static_cast<DWORD>(std::max(0, dialog.FilterIndex));
    settings.lpstrFile = fileName.data();
    settings.nMaxFile = static_cast<DWORD>(fileName.size());
    settings.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!::GetOpenFileNameW(&settings))
        return false;
    dialog.FileName = win32::Utf8FromWide(fileName.data());
    dialog.FilterIndex = static_cast<int>(settings.nFilterIndex);
    return true;
}

} // namespace vantrel::platform::toolkit

// The folder dialog: the system's item dialog, set to pick a folder of the file system.
#include "platform/toolkit.hpp"
#include "platform/win32/toolkit_win32_system.hpp"

#include <shobjidl.h>

#include "platform/com.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"
#include "platform/win32/window_handle.hpp"

namespace vantrel::platform::toolkit {
namespace {

// A text the shell hands out from the task allocator.
using UniqueTaskText = win32::UniqueObject<wchar_t*, &::CoTaskMemFree>;

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens the dialog in `folder` when it is one; elsewhere the dialog starts where it likes
// (the last folder it was confirmed in).
void StartIn(IFileOpenDialog& picker, const std::wstring& folder) {
    if (folder.empty() || !IsFolder(folder))
        return;
    win32::ComPtr<IShellItem> item;
    if (SUCCEEDED(
            ::SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem, item.PutVoid())))
        picker.SetFolder(item.Get());
}

} // namespace

// The dialog is the application's (COM on the main thread); one more initialisation here
// keeps it working for a caller that never initialised the application.
bool ExecuteFolderDialog(const TForm* owner, TFolderDialog& dialog) {
    const ComApartment apartment;
    win32::ComPtr<IFileOpenDialog> picker;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IFileOpenDialog, picker.PutVoid())))
        return false;
    FILEOPENDIALOGOPTIONS options = 0;
    picker->GetOptions(&options);
    if (FAILED(picker->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM |
                                  FOS_PATHMUSTEXIST)))
        return false;
    StartIn(*picker.Get(), win32::WideFromUtf8(dialog.FolderName));
    // Cancelled, closed or failed: nothing was chosen.
    if (FAILED(picker->Show(win32::VisibleWindowOf(owner))))
        return false;
    win32::ComPtr<IShellItem> chosen;
    UniqueTaskText path;
    if (FAILED(picker->GetResult(reinterpret_cast<IShellItem**>(chosen.PutVoid()))) ||
        FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, path.Put())) || !path)
        return false;
    dialog.FolderName = win32::Utf8FromWide(path.Get());
    return true;
}

} // namespace vantrel::platform::toolkit

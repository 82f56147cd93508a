// A hook on the thread's window activations catches the box as it is first activated, when
// its buttons exist and it is not yet shown: there the buttons are renamed, the box moved,
// and its window procedure wrapped so that Escape and closing press the chosen button.
#include "platform/win32/message_boxes_win32_look.hpp"

#include <iterator>
#include <string_view>

#include "platform/win32/toolkit_win32.hpp"
#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kDialogClass = L"#32770";
constexpr const wchar_t* kShownBoxProperty = L"Vantrel.ShownBox";

struct ShownBox {
    const BoxLook& look;
    HWND box = nullptr;
    WNDPROC boxProcedure = nullptr;
};

// The box this thread is about to show; it is found when it is first activated.
thread_local ShownBox* shownBox = nullptr;

LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const ShownBox& shown = *static_cast<const ShownBox*>(::GetPropW(box, kShownBoxProperty));
    if (message == WM_NCDESTROY) {
        ::RemovePropW(box, kShownBoxProperty);
        ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(shown.boxProcedure));
    }
    const int escape = shown.look.escapeButton;
    const bool cancels =
        message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL);
    if (escape != 0 && cancels)
        return ::CallWindowProcW(shown.boxProcedure, box, WM_COMMAND,
                                 MAKEWPARAM(escape, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(::GetDlgItem(box, escape)));
    return ::CallWindowProcW(shown.boxProcedure, box, message, wParam, lParam);
}

void ApplyLook(ShownBox& shown) {
    for (const auto& [button, caption] : shown.look.buttonCaptions)
        ::SetDlgItemTextW(shown.box, button, caption.c_str());
    CentreOnPrimaryDisplay(shown.box);
    if (shown.look.escapeButton != 0) {
        // A box without a Cancel button greys its close box out.
        ::EnableMenuItem(::GetSystemMenu(shown.box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
        ::SetPropW(shown.box, kShownBoxProperty, &shown);
        shown.boxProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            shown.box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProcedure)));
    }
}

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && shownBox != nullptr && shownBox->box == nullptr) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t windowClass[16] = {};
        ::GetClassNameW(window, windowClass, static_cast<int>(std::size(windowClass)));
        if (std::wstring_view(windowClass) == kDialogClass) {
            shownBox->box = window;
            ApplyLook(*shownBox);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box of this thread for as long as it is shown, and the hook that finds it.
class BoxWatch {
public:
    explicit BoxWatch(ShownBox& shown)
        : previous_(std::exchange(shownBox, &shown)),
          hook_(::SetWindowsHookExW(WH_CBT, &WatchActivation, nullptr, ::GetCurrentThreadId())) {}
    ~BoxWatch() {
        hook_.Reset();
        shownBox = previous_;
    }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

private:
    ShownBox* previous_;
    UniqueHook hook_;
};

} // namespace

int ShowMessageBoxWithLook(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT flags, const BoxLook& look) {
    ShownBox shown{look};
    const BoxWatch watch(shown);
    return ::MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

} // namespace vantrel::platform::win32

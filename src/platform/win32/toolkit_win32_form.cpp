#include "platform/win32/toolkit_win32_form.hpp"

#include <optional>

#include "platform/win32/file_drop_win32.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

constexpr const wchar_t* kFormClass = L"VantrelForm";

// The form's icon names one of the program's icon resources; a name the program does not
// carry stands for its main icon.
UniqueIcon LoadFormIcon(const std::string& name, int sizeMetric) {
    const HINSTANCE program = ::GetModuleHandleW(nullptr);
    const std::wstring wideName = WideFromUtf8(name);
    const wchar_t* resource = ::FindResourceW(program, wideName.c_str(), RT_GROUP_ICON) != nullptr
                                  ? wideName.c_str()
                                  : kMainIconName;
    const int size = ::GetSystemMetrics(sizeMetric);
    return UniqueIcon(
        static_cast<HICON>(::LoadImageW(program, resource, IMAGE_ICON, size, size, 0)));
}

class FormPeer final : public WindowPeer {
public:
    explicit FormPeer(TForm& form) : WindowPeer(form), form_(form) {
        Adopt(::CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                form.Width, form.Height, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr));
        if (!form.Icon.empty()) {
            bigIcon_ = LoadFormIcon(form.Icon, SM_CXICON);
            smallIcon_ = LoadFormIcon(form.Icon, SM_CXSMICON);
            ::SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                           reinterpret_cast<LPARAM>(bigIcon_.Get()));
            ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL,
                           reinterpret_cast<LPARAM>(smallIcon_.Get()));
        }
    }
    ~FormPeer() override { DestroyWindow(); }
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    // The designed size is the outer one, frame included; the message loop places and shows
    // the window. A form that is no longer visible goes away. The window takes dropped files
    // while the form has a handler for them; its controls take none themselves, so the system
    // gives the window the files dropped on them too.
    void Update() override {
        ::SetWindowPos(Handle(), nullptr, 0, 0, form_.Width, form_.Height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!form_.Visible)
            ::ShowWindow(Handle(), SW_HIDE);
        const bool takesDrops = static_cast<bool>(form_.OnDropFiles);
        if (takesDrops != ((::GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0))
            ::DragAcceptFiles(Handle(), takesDrops ? TRUE : FALSE);
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (LRESULT result = 0; HandleHolderMessage(message, wParam, lParam, result))
            return result;
        switch (message) {
        // Every way of closing the window comes here; the close path decides what happens.
        case WM_CLOSE: {
            form_.Close();
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE)
                RememberFocus();
            else if (HIWORD(wParam) == 0)
                RestoreFocus();
            return 0;
        case WM_SETFOCUS:
            if (!::IsIconic(Handle()))
                RestoreFocus();
            return 0;
        case WM_NEXTDLGCTL:
            MoveFocus(wParam, lParam);
            return 0;
        case WM_DROPFILES: {
            const std::vector<std::string> files =
                TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
            if (!files.empty())
                form_.OnDropFiles(&form_, files);
            return 0;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }

private:
    void RememberFocus() {
        const HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(Handle(), focus))
            focus_ = focus;
    }

    // Back to the control that had the focus when the window was last left; the first one
    // in tab order the first time, or when that control can no longer have it.
    void RestoreFocus() {
        HWND target = focus_;
        if (target == nullptr || !::IsChild(Handle(), target) || !::IsWindowVisible(target) ||
            !::IsWindowEnabled(target))
            target = ::GetNextDlgTabItem(Handle(), nullptr, FALSE);
        if (target != nullptr)
            ::SetFocus(target);
    }

    // As a dialog box does: lParam true, wParam is the control to focus; otherwise the next
    // control in tab order, or the previous one when wParam is true. An edit box's whole
    // text is selected.
    void MoveFocus(WPARAM wParam, LPARAM lParam) {
        const HWND target = LOWORD(lParam) != 0
                                ? reinterpret_cast<HWND>(wParam)
                                : ::GetNextDlgTabItem(Handle(), ::GetFocus(), wParam != 0);
        if (target == nullptr)
            return;
        if (::SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            ::SendMessageW(target, EM_SETSEL, 0, -1);
        ::SetFocus(target);
    }

    TForm& form_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
    HWND focus_ = nullptr;
};

} // namespace

void RegisterFormClass() {
    WindowPeer::RegisterToolkitClass(kFormClass, 0);
}

std::unique_ptr<WindowPeer> MakeFormPeer(TForm& form) {
    return std::make_unique<FormPeer>(form);
}

bool PressCancelButton(HWND formWindow) {
    const WindowPeer* peer = WindowPeer::Of(formWindow);
    if (peer == nullptr || peer->Control().Kind() != TControlKind::Form)
        return false;
    TButton* button = static_cast<const TForm&>(peer->Control()).CancelButton();
    if (button == nullptr || !button->Enabled)
        return false;
    button->Click();
    return true;
}

} // namespace vantrel::platform::win32

namespace vantrel::platform::win32 {

namespace {

bool Held(int key) {
    return ::GetKeyState(key) < 0;
}

// The chord a key-down makes: Ctrl (and Shift, or not) with a letter, or a function key with
// or without Ctrl and Shift. F10 comes as a system key, as any key does while no window of
// the thread has the focus. Nothing with Alt: those keys are the menu's and the window's
// (Alt+F4).
std::optional<TShortCut> ChordOf(const MSG& message) {
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || Held(VK_MENU))
        return std::nullopt;
    const WPARAM key = message.wParam;
    if (key >= VK_F1 && key <= VK_F12)
        return TShortCut{0, Held(VK_CONTROL), Held(VK_SHIFT), static_cast<int>(key - VK_F1) + 1};
    if (message.message == WM_KEYDOWN && key >= 'A' && key <= 'Z' && Held(VK_CONTROL))
        return TShortCut{static_cast<char>(key), true, Held(VK_SHIFT)};
    return std::nullopt;
}

} // namespace

bool PressShortCut(HWND formWindow, const MSG& message) {
    const std::optional<TShortCut> keys = ChordOf(message);
    if (!keys)
        return false;
    if (message.hwnd != formWindow && !::IsChild(formWindow, message.hwnd))
        return false;
    WindowPeer* peer = WindowPeer::Of(formWindow);
    if (peer == nullptr || peer->Control().Kind() != TControlKind::Form)
        return false;
    return static_cast<TForm&>(peer->Control()).PressShortCut(*keys);
}

} // namespace vantrel::platform::win32

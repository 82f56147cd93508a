// The Win32 half of a control: its window, made a child of its parent control's window (a form
// is a top-level window), with the program's font. The window's notifications, and its own
// messages where the peer watches them, come to the peer.
#pragma once

#include "platform/win32/toolkit_win32_system.hpp"

#include <memory>
#include <string>

#include "platform/forms.hpp"
#include "platform/win32/toolkit_win32_handles.hpp"

namespace vantrel::platform::win32 {

// A colour of the program's as the system gives it (0x00BBGGRR).
constexpr COLORREF ColourRefOf(TTextColour colour) {
    const unsigned rgb = TextColourRgb(colour);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class WindowPeer : public ControlPeer {
public:
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    HWND Handle() const { return window_.Get(); }
    TControl& Control() const { return control_; }
    HFONT Font() const { return font_->Get(); }

    std::string Text() const override;
    void SetText(const std::string& text) override;
    // Places the window where the design says (an aligned control: where its parent's layout
    // puts it), shows or hides it, enables or disables it, and shows the busy pointer over it
    // or not.
    void Update() override;
    void SetFocus() override;
    bool Focused() const override;

    // The control sent its parent the notification `code` (WM_COMMAND).
    virtual void Notify(WORD /*code*/) {}
    // The control sent its parent `notice` (WM_NOTIFY), which the peer may fill in; the
    // answer goes back to the control.
    virtual LRESULT HandleNotice(NMHDR& /*notice*/) { return 0; }
    // Sets the colour of the control's text on `dc`, which its parent prepared for it with the
    // system's colours (WM_CTLCOLORSTATIC); by default they stay.
    virtual void ColourText(HDC /*dc*/) const {}

    // Places the aligned children inside this control's area for them.
    void LayOutChildren();

    // The peer of the program's control whose window is `window`, or of `control`; null for
    // anything else.
    static WindowPeer* Of(HWND window);
    static WindowPeer* Of(const TControl* control);

    // The window procedure of the toolkit's own window classes, and of the system's controls
    // the toolkit watches: the messages go to the window's peer.
    static LRESULT CALLBACK Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Registers one of the toolkit's own window classes: button-face background, arrow
    // pointer, messages through Route.
    static void RegisterToolkitClass(const wchar_t* className, UINT style);

protected:
    explicit WindowPeer(TControl& control);

    // Makes the window: a child of the parent control's window with its own identifier, a
    // focus stop in the place its tab order gives it among its siblings when it has one;
    // visible as the control is. A form's window is made by the form's peer itself.
    void CreateChild(DWORD extendedStyle, const wchar_t* windowClass, DWORD style);
    // Takes the window made by the peer itself.
    void Adopt(HWND window);
    // From now on the window's messages go through HandleMessage first.
    void Watch();
    // Destroys the window now, for peers whose own members the window uses.
    void DestroyWindow();

    // What the window does with a message; by default what its class does.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // What a window that holds controls (a form, a panel) does for that part: a control's
    // notification (WM_COMMAND, WM_NOTIFY) goes to the control's peer, a control's text takes the
    // control's colour (WM_CTLCOLORSTATIC), and a new size (WM_SIZE) places the aligned children
    // again. True, with the message's `result`, when `message` was one of those.
    bool HandleHolderMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    std::wstring WindowText() const;

    // The size the window takes: the designed one unless the control sizes itself.
    virtual SIZE PlacedSize() const;
    // The part of the client area that aligned children share.
    virtual RECT AlignArea() const;

private:
    void PlaceInTabOrder();
    // Shows the control's hint as the tip of its window, or no tip.
    void ApplyHint();
    bool HoldsFocus() const;
    void ApplyEnabled();
    void RefreshPointer() const;
    // Shows the busy pointer and gives true when the mouse is over `window` of a control that
    // shows it.
    static bool ShowsBusyPointer(HWND window);

    TControl& control_;
    std::shared_ptr<const UniqueFont> font_;
    UniqueWindow window_;
    WNDPROC classProcedure_ = nullptr; // set while the peer watches a system control
    UniqueWindow tip_;                 // the tip of a control with a hint
    std::string shownHint_;
    TCursor shownCursor_ = TCursor::crDefault;
};

} // namespace vantrel::platform::win32

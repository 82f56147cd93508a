#include "platform/win32/controls_win32.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/list_view_win32.hpp"
#include "platform/win32/pane_win32.hpp"
#include "platform/win32/toolkit_win32_font.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// A label sizes itself to its caption from its designed top-left corner, and draws it in the
// control's colour on its parent's background.
class LabelPeer final : public WindowPeer {
public:
    explicit LabelPeer(TLabel& control) : WindowPeer(control), label_(control) {
        // A label that may not grow to its caption's width draws it cut short with "…".
        CreateChild(0, L"STATIC",
                    SS_LEFTNOWORDWRAP | SS_NOPREFIX | (control.MaxWidth > 0 ? SS_ENDELLIPSIS : 0));
    }
    void SetText(const std::string& text) override {
        WindowPeer::SetText(text);
        Update();
    }
    void Update() override {
        WindowPeer::Update();
        // A label lets the mouse through to its parent, so that its tip would never see it,
        // unless it notifies its parent of clicks.
        const LONG style = ::GetWindowLongW(Handle(), GWL_STYLE);
        const LONG wanted = label_.Hint.empty() ? style & ~SS_NOTIFY : style | SS_NOTIFY;
        if (wanted != style)
            ::SetWindowLongW(Handle(), GWL_STYLE, wanted);
        if (label_.FontColour != shownColour_) {
            shownColour_ = label_.FontColour;
            ::InvalidateRect(Handle(), nullptr, TRUE);
        }
    }
    void ColourText(HDC dc) const override {
        if (label_.FontColour != TTextColour::Default)
            ::SetTextColor(dc, ColourRefOf(label_.FontColour));
    }

protected:
    SIZE PlacedSize() const override {
        SIZE size = TextExtent(Handle(), Font(), WindowText());
        if (label_.MaxWidth > 0 && size.cx > label_.MaxWidth)
            size.cx = label_.MaxWidth;
        return size;
    }

private:
    const TLabel& label_;
    TTextColour shownColour_ = TTextColour::Default;
};

// A one-line edit box. Whenever it takes the focus other than by a click of the mouse, its
// whole text is selected.
class EditPeer final : public WindowPeer {
public:
    explicit EditPeer(TControl& control) : WindowPeer(control) {
        CreateChild(WS_EX_CLIENTEDGE, L"EDIT", ES_LEFT | ES_AUTOHSCROLL);
        ::SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
        Watch();
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            clicked_ = true;
            const LRESULT result = Default(message, wParam, lParam);
            clicked_ = false;
            return result;
        }
        case WM_SETFOCUS: {
            const LRESULT result = Default(message, wParam, lParam);
            if (!clicked_)
                ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
            return result;
        }
        default:
            return Default(message, wParam, lParam);
        }
    }

private:
    bool clicked_ = false;
};

// An editable drop-down box: any text may be typed, and typing neither completes it from the
// list nor adds it to the list. The system makes its edit field as high as the font needs.
class ComboBoxPeer final : public WindowPeer {
public:
    explicit ComboBoxPeer(TComboBox& control) : WindowPeer(control), items_(control.Items) {
        CreateChild(0, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL);
        ::SendMessageW(Handle(), CB_LIMITTEXT, 0, 0);
    }
    void Update() override {
        const std::wstring text = WindowText();
        ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
        for (const std::string& item : items_)
            ::SendMessageW(Handle(), CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(WideFromUtf8(item).c_str()));
        ::SetWindowTextW(Handle(), text.c_str());
        WindowPeer::Update();
    }
    void SetFocus() override {
        WindowPeer::SetFocus();
        ::SendMessageW(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }

protected:
    // The window's height is that of the field and its list, up to eight entries of it.
    SIZE PlacedSize() const override {
        constexpr std::size_t kListedItems = 8;
        const std::size_t listed = std::clamp<std::size_t>(items_.size(), 1, kListedItems);
        const auto itemHeight = static_cast<int>(::SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
        return {Control().Width,
                Control().Height + itemHeight * static_cast<int>(listed) + kListBorders};
    }

private:
    static constexpr int kListBorders = 2;
    const std::vector<std::string>& items_;
};

// A push button. While it has the focus it is the default button, so that Enter presses it.
class ButtonPeer final : public WindowPeer {
public:
    explicit ButtonPeer(TClickable& control) : WindowPeer(control), clickable_(control) {
        CreateChild(0, L"BUTTON", BS_PUSHBUTTON);
        Watch();
    }
    void Notify(WORD code) override {
        if (code == BN_CLICKED)
            clickable_.Click();
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SETFOCUS && message != WM_KILLFOCUS)
            return Default(message, wParam, lParam);
        const LRESULT result = Default(message, wParam, lParam);
        ::SendMessageW(Handle(), BM_SETSTYLE,
                       message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        return result;
    }

private:
    TClickable& clickable_;
};

// A check box with its caption at its right. The box shows the control's Checked: the user's
// click (the mouse, Space, its access key) leaves the box alone and goes to the control's
// Click, which turns Checked over and shows it.
class CheckBoxPeer final : public WindowPeer {
public:
    explicit CheckBoxPeer(TCheckBox& control) : WindowPeer(control), box_(control) {
        CreateChild(0, L"BUTTON", BS_CHECKBOX);
    }
    void Update() override {
        WindowPeer::Update();
        ::SendMessageW(Handle(), BM_SETCHECK, box_.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void Notify(WORD code) override {
        if (code == BN_CLICKED)
            box_.Click();
    }

private:
    TCheckBox& box_;
};

// The picture named by the control, from the program's bitmap resources, at its natural size
// from the control's top-left corner and cut off at the control's edges. It is clicked as a
// push button is: the left button pressed on it and released over it. Between the two it holds
// the mouse, so that it sees the release wherever it happens.
class ImagePeer final : public WindowPeer {
public:
    explicit ImagePeer(TImage& control) : WindowPeer(control), image_(control) {
        // Without SS_NOTIFY a picture lets the mouse through to its parent.
        CreateChild(0, L"STATIC", SS_BITMAP | SS_NOTIFY);
        Watch();
    }
    ~ImagePeer() override { DestroyWindow(); }
    ImagePeer(const ImagePeer&) = delete;
    ImagePeer& operator=(const ImagePeer&) = delete;

    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    // Showing a picture makes the control as large as the picture: the size is set after.
    void Update() override {
        if (image_.Picture != shownPicture_) {
            UniqueBitmap picture(static_cast<HBITMAP>(
                ::LoadImageW(::GetModuleHandleW(nullptr), WideFromUtf8(image_.Picture).c_str(),
                             IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
            ::SendMessageW(Handle(), STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<LPARAM>(picture.Get()));
            picture_ = std::move(picture);
            shownPicture_ = image_.Picture;
        }
        WindowPeer::Update();
    }

protected:
    // The system's picture reports a click as the button goes down (STN_CLICKED): the button's
    // messages stop here instead. A quick second press comes as a double click.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            ::SetCapture(Handle());
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP: {
            const bool clicked = pressed_ && IsOver(lParam);
            pressed_ = false;
            if (::GetCapture() == Handle())
                ::ReleaseCapture();
            if (clicked)
                image_.Click();
            return 0;
        }
        // The mouse was taken away before the release: there is no click to finish.
        case WM_CAPTURECHANGED:
            pressed_ = false;
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    }

private:
    // Whether the mouse position of a button message lies on the picture; positions left of
    // or above it are negative.
    bool IsOver(LPARAM position) const {
        const POINT point{static_cast<short>(LOWORD(position)),
                          static_cast<short>(HIWORD(position))};
        RECT client{};
        ::GetClientRect(Handle(), &client);
        return ::PtInRect(&client, point) != FALSE;
    }

    TImage& image_;
    UniqueBitmap picture_;
    std::string shownPicture_;
    std::string text_;
    bool pressed_ = false;
};

} // namespace

std::unique_ptr<WindowPeer> MakeControlPeer(TControl& control) {
    switch (control.Kind()) {
    case TControlKind::Label:
        return std::make_unique<LabelPeer>(static_cast<TLabel&>(control));
    case TControlKind::Edit:
        return std::make_unique<EditPeer>(control);
    case TControlKind::ComboBox:
        return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
    case TControlKind::Button:
        return std::make_unique<ButtonPeer>(static_cast<TClickable&>(control));
    case TControlKind::CheckBox:
        return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control));
    case TControlKind::Image:
        return std::make_unique<ImagePeer>(static_cast<TImage&>(control));
    case TControlKind::Memo:
        return MakePanePeer(static_cast<TMemo&>(control));
    case TControlKind::ListView:
        return MakeListViewPeer(static_cast<TListView&>(control));
    case TControlKind::Form:
    case TControlKind::Panel:
        break;
    }
    return nullptr;
}

} // namespace vantrel::platform::win32

#include "platform/win32/controls_win32.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/exceptions.hpp"
#include "core/texts.hpp"
#include "platform/win32/controls_win32_line_breaks.hpp"
#include "platform/win32/toolkit_win32_font.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// Runs the control's click as a user's click does: an exception goes to the application.
void DispatchClick(TClickable& control) {
    Application->Dispatch([&control] { control.Click(); });
}

// A label sizes itself to its caption from its designed top-left corner.
class LabelPeer final : public WindowPeer {
public:
    explicit LabelPeer(TControl& control) : WindowPeer(control) {
        CreateChild(0, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
    }
    void SetText(const std::string& text) override {
        WindowPeer::SetText(text);
        Update();
    }

protected:
    SIZE PlacedSize() const override { return TextExtent(Handle(), Font(), WindowText()); }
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
            DispatchClick(clickable_);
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
                DispatchClick(image_);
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

// A multi-line pane: long lines wrap unless the pane is told otherwise; Tab moves on to the
// next control and Enter starts a new line.
//
// The text set last is kept as the program's text, so that reading it back costs nothing until
// the user edits the pane. A hidden pane holds its text only there: the control never lays it
// out, and the system's edit control takes time that grows with the square of a line's length
// to wrap it (under Wine, seconds for a line of some ten thousand characters). A text that
// adds to the end of the one shown, such as a notice after a result, is appended, so that what
// the control already holds is not laid out again.
class MemoPeer final : public WindowPeer {
public:
    explicit MemoPeer(TMemo& control) : WindowPeer(control), memo_(control) {
        DWORD style = ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
        if (control.VerticalScrollBar)
            style |= WS_VSCROLL;
        if (!control.WordWrap)
            style |= ES_AUTOHSCROLL;
        CreateChild(WS_EX_CLIENTEDGE, L"EDIT", style);
        ::SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
        if (control.Capacity == 0 && control.Visible)
            control.Capacity = kShownPaneCapacity;
    }
    std::string Text() const override {
        if (edited_) {
            text_ = PaneTextOfControl(WindowText());
            edited_ = false;
        }
        return text_;
    }
    // A text the control cannot take leaves the pane as it was.
    void SetText(const std::string& text) override {
        if (Text() == text)
            return;
        if (memo_.Visible)
            Show(ControlTextOfPane(text));
        text_ = text;
        inControl_ = memo_.Visible;
    }
    void Update() override {
        WindowPeer::Update();
        if (inControl_ || !memo_.Visible)
            return;
        try {
            Show(ControlTextOfPane(text_));
            inControl_ = true;
        } catch (const EInvalidOperation&) {
            // The pane shows what it showed before; the text stays the program's.
        }
    }
    void Notify(WORD code) override {
        if (code == EN_CHANGE && !settingText_)
            edited_ = true;
    }

private:
    // Under Wine a shown pane of lines of usual length takes some two seconds per million
    // characters to lay out, and a result larger than this is no longer read on a screen.
    static constexpr std::size_t kShownPaneCapacity = std::size_t{1} << 20;

    // Gives the control `shown`; raises EInvalidOperation, the control as it was, when it
    // cannot take it.
    void Show(const std::wstring& shown) {
        const std::wstring current = WindowText();
        const bool adds =
            !current.empty() && shown.size() > current.size() && shown.starts_with(current);
        const std::wstring tail = adds ? shown.substr(current.size()) : std::wstring();
        settingText_ = true;
        const bool taken =
            adds ? Append(current, tail) : ::SetWindowTextW(Handle(), shown.c_str()) != FALSE;
        settingText_ = false;
        if (!taken)
            throw EInvalidOperation(texts::kPaneTooLarge);
        edited_ = false;
    }

    // Adds `tail` at the end of the control's text `current`, the selection and the view left
    // where they were.
    bool Append(const std::wstring& current, const std::wstring& tail) {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        const LRESULT firstLine = ::SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
        const auto length = static_cast<WPARAM>(current.size());
        ::SendMessageW(Handle(), EM_SETSEL, length, static_cast<LPARAM>(length));
        ::SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tail.c_str()));
        const bool appended = static_cast<std::size_t>(::GetWindowTextLengthW(Handle())) ==
                              current.size() + tail.size();
        if (!appended)
            ::SetWindowTextW(Handle(), current.c_str());
        ::SendMessageW(Handle(), EM_SETSEL, start, static_cast<LPARAM>(end));
        ::SendMessageW(Handle(), EM_LINESCROLL, 0,
                       firstLine - ::SendMessageW(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
        return appended;
    }

    const TMemo& memo_;
    mutable std::string text_;
    mutable bool edited_ = false; // the user changed the control's text since it was set
    bool inControl_ = true;       // the control shows text_
    bool settingText_ = false;
};

} // namespace

std::unique_ptr<WindowPeer> MakeControlPeer(TControl& control) {
    switch (control.Kind()) {
    case TControlKind::Label:
        return std::make_unique<LabelPeer>(control);
    case TControlKind::Edit:
        return std::make_unique<EditPeer>(control);
    case TControlKind::ComboBox:
        return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control));
    case TControlKind::Button:
    case TControlKind::CheckBox:
        return std::make_unique<ButtonPeer>(static_cast<TClickable&>(control));
    case TControlKind::Image:
        return std::make_unique<ImagePeer>(static_cast<TImage&>(control));
    case TControlKind::Memo:
        return std::make_unique<MemoPeer>(static_cast<TMemo&>(control));
    case TControlKind::Form:
    case TControlKind::Panel:
        break;
    }
    return nullptr;
}

} // namespace vantrel::platform::win32

#include "platform/win32/pane_win32.hpp"
#include "core/pane_text.hpp"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/exceptions.hpp"
#include "core/scoped_flag.hpp"
#include "core/texts.hpp"
#include "platform/win32/controls_win32_line_breaks.hpp"
#include "platform/win32/pane_win32_lines.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform::win32 {
namespace {

// The class of the system's rich edit control. Its library stays loaded for the program's
// lifetime, as the system's common controls do: its windows may live until the very end.
const wchar_t* RichEditClass() {
    static const wchar_t* const name = [] {
        if (::LoadLibraryW(L"msftedit.dll") != nullptr)
            return MSFTEDIT_CLASS;
        ::LoadLibraryW(L"riched20.dll");
        return RICHEDIT_CLASSW;
    }();
    return name;
}

// Text streamed into the control from memory.
struct StreamSource {
    const BYTE* bytes;
    std::size_t left;
};

DWORD CALLBACK ReadStreamSource(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
    auto& source = *reinterpret_cast<StreamSource*>(cookie);
    const std::size_t taken = std::min(source.left, static_cast<std::size_t>(std::max(size, 0L)));
    std::memcpy(buffer, source.bytes, taken);
    source.bytes += taken;
    source.left -= taken;
    *read = static_cast<LONG>(taken);
    return 0;
}

CHARFORMAT2W ColourFormat(TTextColour colour) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    if (colour == TTextColour::Default)
        format.dwEffects = CFE_AUTOCOLOR;
    else
        format.crTextColor = ColourRefOf(colour);
    return format;
}

bool KeyHeld(int key) {
    return ::GetKeyState(key) < 0;
}

// A multi-line pane: long lines wrap unless the pane is told otherwise; Tab moves on to the
// next control and Enter starts a new line. Pasted text comes in plain.
//
// The text set last is kept as the program's text, so that reading it back costs nothing until
// the user edits the pane. A hidden pane holds its text only there: the control never lays it
// out, and the system's edit controls take long to wrap a very long line. A text that adds to
// the end of the one shown, such as a notice after a result, is appended, so that what the
// control already holds is not laid out again. Texts go in as a stream of plain text, so that
// one that happens to begin as a rich text document is not read as one.
class PanePeer final : public WindowPeer {
public:
    explicit PanePeer(TMemo& control) : WindowPeer(control), memo_(control) {
        // Without ES_NOOLEDRAGDROP the control would take files dragged on it for itself.
        DWORD style = ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_NOOLEDRAGDROP;
        if (control.VerticalScrollBar)
            style |= WS_VSCROLL | ES_DISABLENOSCROLL;
        if (!control.WordWrap)
            style |= ES_AUTOHSCROLL;
        CreateChild(WS_EX_CLIENTEDGE, RichEditClass(), style);
        font_ = Font();
        ::SendMessageW(Handle(), EM_EXLIMITTEXT, 0, std::numeric_limits<LONG>::max());
        ::SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, control.WordWrap ? 0 : 1);
        ::SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
        Watch();
        if (control.Capacity == 0 && control.Visible)
            control.Capacity = kShownPaneCapacity;
    }
    ~PanePeer() override { DestroyWindow(); }
    PanePeer(const PanePeer&) = delete;
    PanePeer& operator=(const PanePeer&) = delete;

    std::string Text() const override {
        if (edited_) {
            text_ = PaneTextOfControl(ControlText());
            edited_ = false;
        }
        return text_;
    }
    // A text the control cannot take leaves the pane as it was.
    void SetText(const std::string& text) override {
        if (Text() == text)
            return;
        if (memo_.Visible)
            Show(RichEditTextOfPane(text));
        core::ReplacePaneText(text_, text);
        inControl_ = memo_.Visible;
    }
    void Update() override {
        WindowPeer::Update();
        if (inControl_ || !memo_.Visible)
            return;
        try {
            Show(RichEditTextOfPane(text_));
            inControl_ = true;
        } catch (const EInvalidOperation&) {
            // The pane shows what it showed before; the text stays the program's.
        }
    }
    // Only the first lines are coloured: enough for any result read on a screen, at a cost
    // that does not grow with the size of the pane.
    void SetLineColours(const std::vector<TTextColour>& colours) override {
        if (!inControl_ || !memo_.Visible)
            return;
        const KeptView kept(*this);
        ClearColours();
        const std::vector<ColouredRun> runs = ColouredRuns(ControlText(), colours, kColouredLines);
        for (const ColouredRun& run : runs) {
            if (run.start == run.end)
                continue;
            Colour({static_cast<LONG>(run.start), static_cast<LONG>(run.end)}, run.colour);
            coloured_ = true;
        }
        colouredBreaks_ = LineBreaks();
    }
    void Notify(WORD code) override {
        if (code != EN_CHANGE || settingText_)
            return;
        edited_ = true;
        // The colours belong to the lines they were given to; once lines come or go, which
        // line is which is no longer known.
        if (coloured_ && LineBreaks() != colouredBreaks_) {
            const KeptView kept(*this);
            ClearColours();
        }
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            return DialogCode(Default(message, wParam, lParam), reinterpret_cast<MSG*>(lParam));
        case WM_LBUTTONDBLCLK: {
            POINTL point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const auto position = static_cast<std::size_t>(
                ::SendMessageW(Handle(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
            if (ChooseLine(position))
                return 0;
            break;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN && KeyHeld(VK_CONTROL)) {
                CHARRANGE selection{};
                ::SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
                ChooseLine(static_cast<std::size_t>(std::max(selection.cpMin, 0L)));
                return 0;
            }
            // The control would break the line inside its paragraph, a break the pane's text
            // does not know: a new line, as Enter starts.
            if (wParam == VK_RETURN && KeyHeld(VK_SHIFT)) {
                ::SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r"));
                return 0;
            }
            break;
        // Ctrl+Enter also comes as the character LF, which would start a new line.
        case WM_CHAR:
            if (wParam == L'\n')
                return 0;
            break;
        case WM_PASTE:
            return ::SendMessageW(Handle(), EM_PASTESPECIAL, CF_UNICODETEXT, 0);
        case WM_CONTEXTMENU:
            ShowMenu(lParam);
            return 0;
        // The control takes a font as its text's but does not say which it took.
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            break;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        default:
            break;
        }
        return Default(message, wParam, lParam);
    }

private:
    // Under Wine a shown pane of lines of usual length takes a few seconds per million
    // characters to lay out, and a result larger than this is no longer read on a screen.
    static constexpr std::size_t kShownPaneCapacity = std::size_t{1} << 20;
    static constexpr std::size_t kColouredLines = 5000;

    // While it lives, the control is not redrawn; at its end the selection and the view are
    // back where they were, and the control is drawn again.
    class KeptView {
    public:
        explicit KeptView(const PanePeer& pane) : window_(pane.Handle()) {
            ::SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
            ::SendMessageW(window_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
            ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        }
        ~KeptView() {
            ::SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
            ::SendMessageW(window_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
            ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(window_, nullptr, TRUE);
        }
        KeptView(const KeptView&) = delete;
        KeptView& operator=(const KeptView&) = delete;

    private:
        HWND window_;
        CHARRANGE selection_{};
        POINT scroll_{};
    };

    // The control shows no context menu of its own: the pane's has Copy and Select All, then
    // the control's own entries after a separator. `at` is where the mouse was on the screen,
    // or -1 for the menu asked for from the keyboard, which then opens at the caret.
    void ShowMenu(LPARAM at) {
        enum : UINT { kCopy = 1, kSelectAll, kFirstOwnEntry };
        POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
        CHARRANGE selection{};
        ::SendMessageW(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
        if (at == -1) {
            POINTL caret{};
            ::SendMessageW(Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret),
                           selection.cpMax);
            point = {caret.x, caret.y};
            ::ClientToScreen(Handle(), &point);
        }
        const UniqueMenu menu(::CreatePopupMenu());
        if (!menu)
            return;
        const auto grayedUnless = [](bool enabled) -> UINT { return enabled ? 0 : MF_GRAYED; };
        ::AppendMenuW(menu.Get(), MF_STRING | grayedUnless(selection.cpMin != selection.cpMax),
                      kCopy, L"&Copy");
        ::AppendMenuW(menu.Get(), MF_STRING | grayedUnless(TextLength(GTL_DEFAULT) > 0), kSelectAll,
                      L"Select &All");
        const std::vector<TMenuItem>& items = memo_.MenuItems();
        if (!items.empty())
            ::AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i)
            ::AppendMenuW(menu.Get(), MF_STRING, kFirstOwnEntry + i,
                          WideFromUtf8(items[i].Caption).c_str());
        const auto chosen = static_cast<UINT>(
            ::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x,
                             point.y, 0, Handle(), nullptr));
        if (chosen == kCopy) {
            ::SendMessageW(Handle(), WM_COPY, 0, 0);
        } else if (chosen == kSelectAll) {
            CHARRANGE all{0, -1};
            ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
        } else if (chosen >= kFirstOwnEntry && chosen - kFirstOwnEntry < items.size()) {
            // A copy: the handler may add entries, which moves the list.
            const TNotifyEvent handler = items[chosen - kFirstOwnEntry].OnClick;
            handler(&memo_);
        }
    }

    // Tab is the window's, which moves the focus on; every other key the control takes.
    static LRESULT DialogCode(LRESULT code, const MSG* key) {
        if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
            key->wParam == VK_TAB)
            code &= ~(DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS);
        return code;
    }

    // Reports the line of the character at `position` to the control's handler; true when
    // the handler took care of it.
    bool ChooseLine(std::size_t position) {
        if (!memo_.OnLineActivate)
            return false;
        const int line = LineAt(ControlText(), position);
        bool handled = false;
        memo_.OnLineActivate(&memo_, line, handled);
        return handled;
    }

    // The control's text with each line break as one CR, as its positions count them.
    std::wstring ControlText() const {
        const std::size_t length = TextLength(GTL_DEFAULT);
        if (length == 0)
            return {};
        std::wstring text(length + 1, L'\0');
        GETTEXTEX request{};
        request.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        request.flags = GT_DEFAULT;
        request.codepage = 1200; // UTF-16
        text.resize(static_cast<std::size_t>(
            ::SendMessageW(Handle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                           reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    std::size_t TextLength(DWORD flags) const {
        GETTEXTLENGTHEX request{flags | GTL_NUMCHARS | GTL_PRECISE, 1200};
        const LRESULT length =
            ::SendMessageW(Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0);
        return length > 0 ? static_cast<std::size_t>(length) : 0;
    }

    // The number of line breaks in the control: each counts twice as CR LF.
    std::size_t LineBreaks() const { return TextLength(GTL_USECRLF) - TextLength(GTL_DEFAULT); }

    // Puts `text` in place of the selection, or of the whole text.
    void StreamIn(std::wstring_view text, bool intoSelection) {
        StreamSource source{reinterpret_cast<const BYTE*>(text.data()),
                            text.size() * sizeof(wchar_t)};
        EDITSTREAM stream{};
        stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
        stream.pfnCallback = &ReadStreamSource;
        const WPARAM format = SF_TEXT | SF_UNICODE | (intoSelection ? SFF_SELECTION : 0);
        ::SendMessageW(Handle(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    }

    void Colour(CHARRANGE range, TTextColour colour) {
        CHARFORMAT2W format = ColourFormat(colour);
        ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        ::SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_SELECTION,
                       reinterpret_cast<LPARAM>(&format));
    }

    void ClearColours() {
        if (!coloured_)
            return;
        const core::ScopedFlag own(settingText_);
        CHARFORMAT2W format = ColourFormat(TTextColour::Default);
        ::SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
        coloured_ = false;
    }

    // Gives the control `shown` (line breaks as CR); raises EInvalidOperation, the control as
    // it was, when it cannot take it. Any colours go.
    void Show(const std::wstring& shown) {
        const std::wstring current = ControlText();
        const bool adds =
            !current.empty() && shown.size() > current.size() && shown.starts_with(current);
        {
            const core::ScopedFlag own(settingText_);
            if (adds) {
                if (!Append(current.size(), std::wstring_view(shown).substr(current.size())))
                    throw EInvalidOperation(texts::kPaneTooLarge);
            } else {
                StreamIn(shown, false);
                if (TextLength(GTL_DEFAULT) != shown.size()) {
                    StreamIn(current, false);
                    throw EInvalidOperation(texts::kPaneTooLarge);
                }
            }
        }
        edited_ = false;
        if (coloured_) {
            const KeptView kept(*this);
            ClearColours();
        }
    }

    // Adds `tail` at the end of the control's text of `length` characters, the selection and
    // the view left where they were.
    bool Append(std::size_t length, std::wstring_view tail) {
        const KeptView kept(*this);
        CHARRANGE end{static_cast<LONG>(length), static_cast<LONG>(length)};
        ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        StreamIn(tail, true);
        if (TextLength(GTL_DEFAULT) == length + tail.size())
            return true;
        CHARRANGE added{static_cast<LONG>(length), -1};
        ::SendMessageW(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&added));
        ::SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        return false;
    }

    TMemo& memo_;
    HFONT font_ = nullptr;
    mutable std::string text_;
    mutable bool edited_ = false;    // the user changed the control's text since it was set
    bool inControl_ = true;          // the control shows text_
    bool settingText_ = false;       // the control's changes are the pane's own
    bool coloured_ = false;          // some lines are shown in a colour
    std::size_t colouredBreaks_ = 0; // the line breaks there were when they were coloured
};

} // namespace

std::unique_ptr<WindowPeer> MakePanePeer(TMemo& control) {
    return std::make_unique<PanePeer>(control);
}

} // namespace vantrel::platform::win32

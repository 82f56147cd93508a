// The window classes the program is written against: an application object, a form, and the
// controls on it. Each control keeps its designed properties here; the toolkit in use gives
// it a peer (the real widget, or an in-memory stand-in) once the design is complete.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_stream.hpp"
#include "core/pane_document.hpp"
#include "platform/event_gate.hpp"

class TObject {
public:
    virtual ~TObject() = default;
};

enum class TAlign { alNone, alTop, alBottom, alClient };
enum class TCloseAction { caNone, caHide };
enum class TControlKind {
    Form,
    Panel,
    Label,
    Edit,
    ComboBox,
    Button,
    Image,
    Memo,
    CheckBox,
    ListView
};
// The colour of a control's text: the system's own, or one of the few the program shows.
enum class TTextColour { Default, Green, Amber, Red };
// The colour as 0xRRGGBB (Default: black). Dark enough to read on a light background.
constexpr unsigned TextColourRgb(TTextColour colour) {
    switch (colour) {
    case TTextColour::Green:
        return 0x1A7F37;
    case TTextColour::Amber:
        return 0xA35200;
    case TTextColour::Red:
        return 0xCF222E;
    case TTextColour::Default:
        break;
    }
    return 0x000000;
}
enum class TCursor { crDefault, crHourGlass };

// The events of forms and controls. Calling one runs its handler through the program's gate
// (platform/event_gate.hpp): an exception that leaves the handler is shown in the error box.
using TNotifyEvent = vantrel::platform::GatedHandler<TObject*>;
using TCloseEvent = vantrel::platform::GatedHandler<TObject*, TCloseAction&>;
using TCloseQueryEvent = vantrel::platform::GatedHandler<TObject*, bool&>;
// A line of a pane chosen by a double-click or Ctrl+Enter (Line counts from 0); Handled set
// means the pane does nothing else with it.
using TLineEvent = vantrel::platform::GatedHandler<TObject*, int, bool&>;
// A row (from 0) or a column (from 0) of a list that the user chose.
using TIndexEvent = vantrel::platform::GatedHandler<TObject*, int>;
// Files dropped on a form: their paths, in the order the desktop gave them.
using TDropFilesEvent = vantrel::platform::GatedHandler<TObject*, const std::vector<std::string>&>;

class TControl;
class TForm;

namespace vantrel::platform {

// The toolkit's half of a control. Texts are UTF-8; line breaks inside them are "\n".
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    // The designed properties of the control changed; bring the widget in line.
    virtual void Update() {}
    virtual void SetFocus() {}
    virtual bool Focused() const { return false; }

    // Takes `text` as SetText does, without a copy where the peer keeps it.
    virtual void TakeText(std::string&& text) { SetText(text); }
    // Takes a pane's text with its index made already, as TakeText takes the text.
    virtual void TakeDocument(vantrel::core::PaneDocument&& document) {
        TakeText(document.ReleaseText());
    }
    // Appends `more` to the text, as SetText(Text() + more) would, without going over what is
    // there already where the peer can.
    virtual void AppendText(std::string_view more) { SetText(Text() + std::string(more)); }

    // The text as Text() gives it, when the peer keeps it so; null otherwise. Saves copying
    // a long pane's text only to read it.
    virtual const std::string* HeldText() const { return nullptr; }
    // Where each line of HeldText() begins, when the peer keeps an index of them; empty
    // otherwise.
    virtual vantrel::core::LineStarts HeldLineStarts() const { return {}; }
    // A pane's line colours from its first line on (see TMemo::SetLineColours).
    virtual void SetLineColours(const std::vector<TTextColour>& /*colours*/) {}
    // A form's list of shortcuts changed (see TForm::AddShortCut).
    virtual void UpdateShortCuts() {}
    // A list's rows changed: their number, their texts or their order (see
    // TListView::RowsChanged).
    virtual void RowsChanged() {}
};

} // namespace vantrel::platform

class TControl : public TObject {
public:
    TControl(TControl* parent, std::string name, TControlKind kind);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const { return name_; }
    TControlKind Kind() const { return kind_; }
    TControl* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TControl>>& Children() const { return children_; }

    // The caption of a form, panel, label or button; the content of an edit box, drop-down
    // box or pane.
    std::string Text() const;
    void SetText(const std::string& text);

    // Designed properties. Positions are in the parent's client area, in pixels at 96 DPI.
    int Left = 0, Top = 0, Width = 0, Height = 0;
    TAlign Align = TAlign::alNone;
    int TabOrder = -1; // -1: the control takes no focus
    bool Visible = true;
    bool Enabled = true;                 // false: the control takes no input
    TCursor Cursor = TCursor::crDefault; // the mouse pointer over the control
    // The tip shown while the mouse rests on the control: plain text, "\n" breaks its lines;
    // empty, none.
    std::string Hint;
    // Brings the widget in line after a change of Visible, Enabled, Cursor or Hint.
    void UpdateLook();

    void SetBounds(int left, int top, int width, int height);
    void SetFocus();
    // Whether the control has the keyboard focus.
    bool Focused() const;

    // Creates the toolkit's peers of this control and its children, parents first.
    void CreatePeers();
    vantrel::platform::ControlPeer* Peer() const { return peer_.get(); }

    template <class T, class... Args> T* Add(Args&&... args) {
        auto child = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = child.get();
        children_.push_back(std::move(child));
        return raw;
    }

private:
    TControl* parent_;
    std::string name_;
    TControlKind kind_;
    std::string text_; // held here until the peer exists
    std::vector<std::unique_ptr<TControl>> children_;
    std::unique_ptr<vantrel::platform::ControlPeer> peer_;
};

class TPanel : public TControl {
public:
    TPanel(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::Panel) {}
};

class TLabel : public TControl {
public:
    TLabel(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::Label) {}
    TTextColour FontColour = TTextColour::Default; // UpdateLook shows a change
    // A label is as wide as its caption, but not wider than this many pixels when set (0: no
    // limit): a longer caption is cut short with "…".
    int MaxWidth = 0;
};

class TEdit : public TControl {
public:
    TEdit(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::Edit) {}
};

class TComboBox : public TControl {
public:
    TComboBox(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::ComboBox) {}
    std::vector<std::string> Items;
};

// A control that reacts to a click: a push button or a picture.
class TClickable : public TControl {
public:
    using TControl::TControl;
    TNotifyEvent OnClick;
    // Runs OnClick exactly as a click of the user does: an exception that leaves it is shown
    // in the error box.
    virtual void Click();
};

class TButton : public TClickable {
public:
    TButton(TControl* parent, std::string name)
        : TClickable(parent, std::move(name), TControlKind::Button) {}
    // Escape anywhere in the window presses the button while this is set.
    bool Cancel = false;
};

// A check box with its caption at its right; a click of the user turns Checked over, then
// runs OnClick.
class TCheckBox : public TClickable {
public:
    TCheckBox(TControl* parent, std::string name)
        : TClickable(parent, std::move(name), TControlKind::CheckBox) {}
    bool Checked = false; // UpdateLook shows a change made by the program
    // As the user's click: turns Checked over, shows it, then runs OnClick.
    void Click() override;
};

class TImage : public TClickable {
public:
    TImage(TControl* parent, std::string name)
        : TClickable(parent, std::move(name), TControlKind::Image) {}
    std::string Picture; // name of the program's own picture resource
};

// An entry of a pane's context menu, below the system's own.
struct TMenuItem {
    std::string Caption; // "&" marks the access key
    TNotifyEvent OnClick;
};

class TMemo;

// The line list of a pane.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}
    // Replaces the pane's text with the stream's bytes from its position to its end (which
    // becomes the new position). Raises EInvalidOperation, leaving the pane as it was, when
    // the text is larger than the pane takes.
    void LoadFromStream(vantrel::core::ByteStream& stream);
    // Replaces the pane's text with the document's, made as LoadFromStream would make it of
    // the stream's bytes (see core::PaneTextBuilder), and refused as it refuses one.
    void TakeDocument(vantrel::core::PaneDocument&& document);
    // Appends one line as the pane's new last line.
    void Add(const std::string& line);

private:
    // Raises EInvalidOperation when a text of `size` bytes is larger than the pane takes.
    void RefuseOverCapacity(std::size_t size) const;

    TMemo& memo_;
};

class TMemo : public TControl {
public:
    TMemo(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::Memo) {}
    TMemoLines Lines{*this};
    bool VerticalScrollBar = true;
    std::size_t Capacity = 0; // bytes; 0: the toolkit's default
    // The largest text, in bytes, the pane takes.
    std::size_t CapacityInBytes() const;
    // The most room a child's `bytes` take in a pane's text, wherever they stand in its output
    // (a zero byte shows as a sign of three bytes; on Windows the code page's upper half may
    // grow): a runner's limit in these terms never lets a pane refuse what it collected.
    static std::size_t RoomOfChildOutput(std::string_view bytes);
    TLineEvent OnLineActivate;

    // Shows line i of the text in colours[i]; lines beyond the list in the default colour.
    // The text itself does not change. Any later text of the program's clears the colours,
    // and so does an edit of the user's that adds or removes a line.
    void SetLineColours(std::vector<TTextColour> colours);
    // The pane's text, as Text() gives it; without a copy where the toolkit keeps it whole,
    // else put in `scratch`.
    const std::string& TextView(std::string& scratch) const;
    // Where each line of TextView's text begins, when the pane keeps an index of them (then
    // without a copy); empty otherwise. Holds until the pane's text changes.
    vantrel::core::LineStarts LineStartsView() const;

    // Adds an entry to the pane's context menu, after the system's entries (Copy, Select
    // All...) and a separator, in the order added. Choosing it runs `handler` with the pane as
    // sender.
    void AddMenuItem(std::string caption, TNotifyEvent handler);
    const std::vector<TMenuItem>& MenuItems() const { return menuItems_; }
    // Runs the handler of the entry with `caption`, as choosing it does; false when the menu
    // has no such entry.
    bool ChooseMenuItem(const std::string& caption);

private:
    std::vector<TMenuItem> menuItems_;
};

// Where a list's rows come from: the list asks for the texts of the rows it shows, and only
// those, so that a list of tens of thousands of rows holds none of them itself.
class TListSource {
public:
    virtual ~TListSource() = default;
    virtual std::size_t RowCount() const = 0;
    // The text of `row`'s cell in `column` (both from 0).
    virtual std::string CellText(std::size_t row, std::size_t column) const = 0;
    // The colour of that text.
    virtual TTextColour CellColour(std::size_t /*row*/, std::size_t /*column*/) const {
        return TTextColour::Default;
    }
};

struct TListColumn {
    std::string Caption;
    int Width = 100; // pixels at 96 DPI; the last column takes what is left
};

// A list of rows in columns with a header, one row selected at a time.
class TListView : public TControl {
public:
    TListView(TControl* parent, std::string name)
        : TControl(parent, std::move(name), TControlKind::ListView) {}
    std::vector<TListColumn> Columns; // set before the peer is made
    const TListSource* Source = nullptr;
    // The column the rows are sorted by and the direction, shown in the header; UpdateLook
    // shows a change.
    int SortColumn = 0;
    bool SortDescending = false;

    // The selected row changed, by the user or by SelectRow.
    TNotifyEvent OnSelect;
    // A column's header was clicked.
    TIndexEvent OnColumnClick;
    // A row was chosen: a double-click on it, or Ctrl+Enter while it is selected.
    TIndexEvent OnRowActivate;

    // The selected row; -1 when none is.
    int Selected() const { return selected_; }
    // Selects `row` (-1: none) and scrolls it into view; runs OnSelect when that changed it.
    void SelectRow(int row);
    // The source's rows changed (their number, texts or order): the list shows them anew.
    // The selection stays at its row number (the caller selects again what moved).
    void RowsChanged();
    // The peer's report that the user selected `row`: as SelectRow, without scrolling.
    void RowSelectedByUser(int row);

private:
    int selected_ = -1;
};

// The dialog that picks a folder.
class TFolderDialog : public TObject {
public:
    std::string FolderName; // the last confirmed choice; the next showing starts with it
    // Shows the dialog modally; true when the user confirmed a folder (then in FolderName).
    bool Execute(const TForm* owner);
};

class TOpenDialog : public TObject {
public:
    std::string Filter; // "Description|*.a;*.b"
    int FilterIndex = 1;
    std::string FileName; // the last confirmed choice; the next showing starts with it
    // Shows the dialog modally; true when the user confirmed a file (then in FileName).
    bool Execute(const TForm* owner);
};

// A key chord: a letter with Ctrl and, or not, Shift; or a function key (F1 to F12) with or
// without Ctrl and Shift.
struct TShortCut {
    char Key = 0; // 'A' to 'Z'; a small letter stands for its capital
    bool Ctrl = true;
    bool Shift = false;
    int Function = 0; // 1 to 12 for F1 to F12 (Key is then 0); 0: a letter
    bool operator==(const TShortCut&) const = default;
};
// F1 to F12, with Shift or not.
inline TShortCut FunctionKey(int number, bool shift = false) {
    return {0, false, shift, number};
}

class TForm : public TControl {
public:
    explicit TForm(std::string name) : TControl(nullptr, std::move(name), TControlKind::Form) {}

    TNotifyEvent OnCreate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;
    // Files dropped anywhere on the form; without a handler the form takes no drops.
    TDropFilesEvent OnDropFiles;

    int ClientWidth = 0, ClientHeight = 0;
    std::string Icon; // name of the program's own icon resource shown in the title bar

    // The close path: asks OnCloseQuery whether the form may close (an answer of false ends
    // it here), then OnClose with the action caHide (an exception of OnClose is shown in the
    // error box and the close goes on); unless it answers caNone, a main form terminates the
    // application.
    void Close();
    // The button that Escape presses while its Cancel is set, if any.
    TButton* CancelButton() const;

    // Runs `handler` (with the form as sender) when `keys` are pressed anywhere in the form's
    // window, in place of what the control with the focus would do with them. A chord added
    // again gets the new handler. Raises EInvalidOperation for a letter without Ctrl, a key
    // that is no letter, or a function key outside F1 to F12.
    void AddShortCut(TShortCut keys, TNotifyEvent handler);
    struct TShortCutEntry {
        TShortCut Keys;
        TNotifyEvent Handler;
    };
    const std::vector<TShortCutEntry>& ShortCuts() const { return shortCuts_; }
    // Runs the handler of `keys`, as the chord pressed in the window does; false when the form
    // has none for them.
    bool PressShortCut(TShortCut keys);

private:
    std::vector<TShortCutEntry> shortCuts_;
};

// The message dialog asks a question answered Yes or No: the one kind and the one set of
// buttons the program shows it with.
enum TMsgDlgType { mtConfirmation };
enum TMsgDlgBtn { mbYes = 1, mbNo = 2 };
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
// The answer of a message box, whose one button is OK.
inline constexpr int mrOk = 1;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONERROR = 0x10;

// Shows a modal message dialog; returns the modal result of the button that closed it.
int MessageDlg(const std::string& message, TMsgDlgType type, unsigned buttons, int helpContext);

class TApplication {
public:
    // The application reports the exceptions that leave event handlers (ShowException).
    TApplication();
    std::string Title;
    TForm* MainForm = nullptr;

    void Initialize();
    // Builds a form from its design, gives it its peers and runs its OnCreate (whose exception
    // goes to HandleException); the first form made becomes the main form.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>();
        reference = form.get();
        AdoptForm(std::move(form));
    }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    // Handles the window events that are waiting, then returns: for a handler that waits on
    // outside work and keeps the window alive meanwhile.
    void ProcessMessages();
    // Runs `handler` from the message loop as a window event (see Dispatch) once the loop runs
    // and has handled what was waiting before it.
    void Queue(vantrel::platform::GatedHandler<> handler);
    // Runs `handler` as Queue does, but only once no box or dialog of the program is up: at
    // once (queued) when none is, else after the last one has gone.
    void QueueWhenNoBox(vantrel::platform::GatedHandler<> handler);
    // Whether a modal box or dialog of the program is up.
    bool BoxShown() const { return boxesShown_ > 0; }
    void Terminate();
    bool Terminated() const { return terminated_; }

    // A modal message box; returns the toolkit's answer.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

    // Runs a handler of a window event: an exception that leaves it is shown by
    // ShowException and the program goes on. Every event enters the program here
    // (platform/event_gate.hpp).
    void Dispatch(const std::function<void()>& handler);
    // The box for an exception in a window event: its message with a full stop, captioned
    // with the title, the error icon and OK. One box at a time: while another box or dialog
    // is up, this one follows once it has gone.
    void ShowException(const std::exception& error);
    // The box for an exception that nothing caught before the message loop runs.
    void ShowLastChanceError(const std::exception& error);

    // Destroys every form; the application is as new afterwards.
    void DestroyForms();

    // Marks a modal box or dialog of the program as up for its lifetime.
    class TBoxShowing {
    public:
        explicit TBoxShowing(TApplication& application);
        ~TBoxShowing();
        TBoxShowing(const TBoxShowing&) = delete;
        TBoxShowing& operator=(const TBoxShowing&) = delete;

    private:
        TApplication& application_;
    };

private:
    void AdoptForm(std::unique_ptr<TForm> form);
    std::vector<std::unique_ptr<TForm>> forms_;
    bool terminated_ = false;
    int boxesShown_ = 0;
    std::vector<vantrel::platform::GatedHandler<>> afterBoxes_;
};

extern TApplication* const Application;

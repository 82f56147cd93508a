// The toolkit-independent half of the window classes: designed properties, the close path,
// pane loading and the application's handling of exceptions.
#include "platform/forms.hpp"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "core/byte_count.hpp"
#include "core/error_text.hpp"
#include "core/exceptions.hpp"
#include "core/pane_text.hpp"
#include "core/texts.hpp"
#include "platform/child_output_text.hpp"
#include "platform/toolkit.hpp"

namespace toolkit = vantrel::platform::toolkit;

TControl::TControl(TControl* parent, std::string name, TControlKind kind)
    : parent_(parent), name_(std::move(name)), kind_(kind) {}

TControl::~TControl() {
    // Children's widgets go before their parent's.
    children_.clear();
    // Reset by hand, so that this order does not hang on the order in which the members are
    // declared.
    peer_.reset();
}

// Once there is a peer, it alone holds the text: SetText no longer writes text_, which keeps the
// value from before CreatePeers.
std::string TControl::Text() const {
    return peer_ ? peer_->Text() : text_;
}

void TControl::SetText(const std::string& text) {
    if (peer_)
        peer_->SetText(text);
    else
        text_ = text;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (peer_)
        peer_->Update();
}

void TControl::UpdateLook() {
    if (peer_)
        peer_->Update();
}

bool TControl::Focused() const {
    return peer_ && peer_->Focused();
}

void TControl::SetFocus() {
    if (peer_)
        peer_->SetFocus();
}

// A control's peer is made before its children's. A second call leaves existing peers alone but
// still goes down the tree, so controls added since get theirs.
void TControl::CreatePeers() {
    if (!peer_) {
        peer_ = toolkit::CreatePeer(*this);
        peer_->SetText(text_);
    }
    for (auto& child : children_)
        child->CreatePeers();
}

void TClickable::Click() {
    if (OnClick)
        OnClick(this);
}

void TCheckBox::Click() {
    // Flipped before the handler runs, so OnClick reads the new state.
    Checked = !Checked;
    UpdateLook();
    TClickable::Click();
}

std::size_t TMemo::CapacityInBytes() const {
    return Capacity != 0 ? Capacity : vantrel::core::kDefaultPaneCapacity;
}

std::size_t TMemo::RoomOfChildOutput(std::string_view bytes) {
    const auto zeroBytes = vantrel::core::CountByte(bytes, '\0');
    // The first term already counts every zero byte at least once, so only the rest of its sign is
    // added: a sign of three bytes would add two for each zero byte.
    return vantrel::platform::MostTextOfChildOutput(bytes) +
           zeroBytes * (vantrel::core::kZeroByteSign.size() - 1);
}

// A text of exactly the capacity passes. Callers ask before they touch the pane, so a refusal
// leaves the old text standing.
void TMemoLines::RefuseOverCapacity(std::size_t size) const {
    if (size > memo_.CapacityInBytes())
        throw vantrel::EInvalidOperation(vantrel::texts::kPaneTooLarge);
}

void TMemoLines::LoadFromStream(vantrel::core::ByteStream& stream) {
    // A position past the end is pulled back to it; otherwise the subtraction below would wrap
    // round to a huge length.
    const std::size_t start = std::min(stream.Position(), stream.Size());
    const std::string_view bytes(stream.Data() + start, stream.Size() - start);
    stream.SetPosition(stream.Size());
    std::string text = vantrel::core::IntoPaneText(vantrel::platform::TextOfChildOutput(bytes));
    // Measured after the conversion, which can make the text longer than the bytes read. The
    // stream is at its end by now, even when the text is refused.
    RefuseOverCapacity(text.size());
    std::string scratch;
    if (text == memo_.TextView(scratch))
        return;
    if (memo_.Peer())
        memo_.Peer()->TakeText(std::move(text));
    else
        memo_.SetText(text);
}

void TMemoLines::TakeDocument(vantrel::core::PaneDocument&& document) {
    RefuseOverCapacity(document.Text().size());
    std::string scratch;
    // An equal text leaves the peer untouched. Here, and on a refusal, the caller's document has
    // not been handed over.
    if (document.Text() == memo_.TextView(scratch))
        return;
    if (memo_.Peer())
        memo_.Peer()->TakeDocument(std::move(document));
    else
        memo_.SetText(document.Text());
}

// The result refers either to the peer's own string or to `scratch`, so `scratch` must outlive it,
// and it must not be kept across a change of the text.
const std::string& TMemo::TextView(std::string& scratch) const {
    if (Peer())
        if (const std::string* held = Peer()->HeldText())
            return *held;
    scratch = Text();
    return scratch;
}

vantrel::core::LineStarts TMemo::LineStartsView() const {
    // The same condition as in TextView, so that index and text come from the same holder. Without
    // an index, ForEachLine looks for the line breaks itself.
    if (Peer() && Peer()->HeldText())
        return Peer()->HeldLineStarts();
    return {};
}

void TMemo::SetLineColours(std::vector<TTextColour> colours) {
    // Without a peer the colours are dropped, not kept for later.
    if (Peer())
        Peer()->SetLineColours(colours);
}

void TMemo::AddMenuItem(std::string caption, TNotifyEvent handler) {
    menuItems_.push_back({std::move(caption), std::move(handler)});
}

bool TMemo::ChooseMenuItem(const std::string& caption) {
    const auto found = std::find_if(menuItems_.begin(), menuItems_.end(),
                                    [&](const TMenuItem& item) { return item.Caption == caption; });
    if (found == menuItems_.end())
        return false;
    // A copy: the handler may add entries, which moves the list.
    const TNotifyEvent handler = found->OnClick;
    handler(this);
    return true;
}

void TMemoLines::Add(const std::string& line) {
    std::string scratch;
    const std::string& text = memo_.TextView(scratch);
    const std::string more = vantrel::core::PaneLineAfter(text, line);
    // The limit holds for the old text and the addition together: with 90 bytes held and a
    // capacity of 100, 10 more pass and 11 raise.
    RefuseOverCapacity(text.size() + more.size());
    if (memo_.Peer())
        memo_.Peer()->AppendText(more);
    else
        memo_.SetText(text + more);
}

void TListView::SelectRow(int row) {
    // Anything out of range means no selection: with three rows, 0 to 2 stand and 3 becomes -1.
    if (Source == nullptr || row < -1 || row >= static_cast<int>(Source->RowCount()))
        row = -1;
    const bool changed = row != selected_;
    // Stored before the peer and the handler are called, so both see the new row, and a
    // RowSelectedByUser coming back with the same row ends at its first test.
    selected_ = row;
    if (Peer())
        Peer()->Update();
    if (changed && OnSelect)
        OnSelect(this);
}

void TListView::RowSelectedByUser(int row) {
    if (row == selected_)
        return;
    selected_ = row;
    if (OnSelect)
        OnSelect(this);
}

// The selection is an index, not a particular row: it stays while that index exists, whatever row
// is there now. With four rows left, a selection of 4 becomes -1, and OnSelect is not called for
// it.
void TListView::RowsChanged() {
    if (Source == nullptr || selected_ >= static_cast<int>(Source->RowCount()))
        selected_ = -1;
    if (Peer())
        Peer()->RowsChanged();
}

bool TOpenDialog::Execute(const TForm* owner) {
    const TApplication::TBoxShowing showing(*Application);
    return toolkit::ExecuteOpenDialog(owner, *this);
}

void TForm::Close() {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    TCloseAction action = TCloseAction::caHide;
    // An error of the close handler (settings that cannot be stored) is shown, and the close
    // goes on: a window that refuses to close would hold the user in the program for as long
    // as the error lasts.
    OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm == this)
        Application->Terminate();
}

namespace {
// Searches depth first in child order, and the first match wins. The cast relies on Kind():
// whatever reports Button must be a TButton.
TButton* FindCancelButton(const TControl& control) {
    for (const auto& child : control.Children()) {
        if (child->Kind() == TControlKind::Button) {
            auto* button = static_cast<TButton*>(child.get());
            if (button->Cancel)
                return button;
        }
        if (TButton* found = FindCancelButton(*child))
            return found;
    }
    return nullptr;
}
} // namespace

TButton* TForm::CancelButton() const {
    return FindCancelButton(*this);
}

namespace {
// Makes 'c' and 'C' one chord. Both adding and pressing go through here; if one did not, the
// comparison of keys would miss.
TShortCut Normalised(TShortCut keys) {
    if (keys.Key >= 'a' && keys.Key <= 'z')
        keys.Key = static_cast<char>(keys.Key - 'a' + 'A');
    return keys;
}
} // namespace

void TForm::AddShortCut(TShortCut keys, TNotifyEvent handler) {
    keys = Normalised(keys);
    // Without Ctrl the chord would take a letter from whoever types it.
    const bool letter = keys.Function == 0 && keys.Key >= 'A' && keys.Key <= 'Z' && keys.Ctrl;
    // A function key needs no Ctrl, but a chord with both a letter and a function key fails both
    // tests and is refused.
    const bool function = keys.Key == 0 && keys.Function >= 1 && keys.Function <= 12;
    if (!letter && !function)
        throw vantrel::EInvalidOperation(
            "A shortcut is Ctrl, or Ctrl and Shift, with a letter, or a function key");
    const auto found =
        std::find_if(shortCuts_.begin(), shortCuts_.end(),
                     [&](const TShortCutEntry& entry) { return entry.Keys == keys; });
    // Adding the same chord again replaces its handler, so a chord has one entry at most.
    if (found != shortCuts_.end())
        found->Handler = std::move(handler);
    else
        shortCuts_.push_back({keys, std::move(handler)});
    if (Peer())
        Peer()->UpdateShortCuts();
}

bool TForm::PressShortCut(TShortCut keys) {
    keys = Normalised(keys);
    const auto found =
        std::find_if(shortCuts_.begin(), shortCuts_.end(),
                     [&](const TShortCutEntry& entry) { return entry.Keys == keys; });
    if (found == shortCuts_.end())
        return false;
    // A copy: the handler may add shortcuts, which moves the list.
    const TNotifyEvent handler = found->Handler;
    handler(this);
    return true;
}

int MessageDlg(const std::string& message, TMsgDlgType type, unsigned buttons,
               int /*helpContext*/) {
    const TApplication::TBoxShowing showing(*Application);
    return toolkit::ShowMessageDialog(message, type, buttons);
}

namespace {
TApplication theApplication;
}

// The address is a constant, so the pointer is set before any constructor runs. The object itself
// is built during static initialisation, so static initialisers elsewhere cannot count on it being
// ready.
TApplication* const Application = &theApplication;

void TApplication::Initialize() {
    toolkit::InitializeApplication();
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm& made = *form;
    // The form is stored, and MainForm set, before OnCreate runs, so the handler finds the
    // application complete and its controls with their peers. `made` stays valid when the list
    // grows, since the list holds pointers.
    forms_.push_back(std::move(form));
    if (MainForm == nullptr)
        MainForm = &made;
    made.CreatePeers();
    made.OnCreate(&made);
}

void TApplication::Run() {
    // A Terminate() during OnCreate comes before the loop exists; the flag keeps the loop from
    // starting.
    if (MainForm != nullptr && !terminated_)
        toolkit::RunMessageLoop(*MainForm);
}

void TApplication::ProcessMessages() {
    toolkit::ProcessPendingEvents();
}

void TApplication::Queue(vantrel::platform::GatedHandler<> handler) {
    toolkit::PostToMessageLoop(std::move(handler));
}

void TApplication::QueueWhenNoBox(vantrel::platform::GatedHandler<> handler) {
    if (BoxShown())
        afterBoxes_.push_back(std::move(handler));
    else
        Queue(std::move(handler));
}

TApplication::TBoxShowing::TBoxShowing(TApplication& application) : application_(application) {
    ++application_.boxesShown_;
}

TApplication::TBoxShowing::~TBoxShowing() {
    // Boxes may nest: closing the inner of two takes the count from 2 to 1 and releases nothing
    // yet.
    if (--application_.boxesShown_ > 0)
        return;
    // What waited for the boxes runs from the message loop, in the order it came.
    for (auto& handler : std::exchange(application_.afterBoxes_, {}))
        application_.Queue(std::move(handler));
}

void TApplication::Terminate() {
    terminated_ = true;
    toolkit::QuitMessageLoop();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const TBoxShowing showing(*this);
    return toolkit::ShowMessageBox(MainForm, text, caption, flags);
}

TApplication::TApplication() {
    vantrel::platform::SetEventErrorReporter(
        [this](const std::exception& error) { ShowException(error); });
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    vantrel::platform::EnterProgram(handler);
}

void TApplication::ShowException(const std::exception& error) {
    std::string text = vantrel::core::ErrorBoxText(error.what());
    // An error that comes while a box is open waits its turn instead of stacking a second box on
    // it. The text is copied now, because `error` does not outlive this call; Title is read when
    // the box appears.
    if (BoxShown()) {
        afterBoxes_.push_back(
            [this, text = std::move(text)] { MessageBox(text, Title, MB_ICONERROR | MB_OK); });
        return;
    }
    MessageBox(text, Title, MB_ICONERROR | MB_OK);
}

namespace {
const char* ExceptionClassName(const std::exception& error) {
    if (const auto* own = dynamic_cast<const vantrel::Exception*>(&error))
        return own->ClassName();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "EOutOfMemory";
    // Standard exceptions other than bad_alloc share this general name.
    return "Exception";
}
} // namespace

// Shown at once, without an owner window and even while another box counts as shown, so it does
// not depend on a message loop to deliver it later.
void TApplication::ShowLastChanceError(const std::exception& error) {
    const std::string text = std::string("Exception ") + ExceptionClassName(error) + " in module " +
                             (Title.empty() ? std::string("program") : Title) + ".\n" +
                             vantrel::core::ErrorBoxText(error.what());
    const TBoxShowing showing(*this);
    toolkit::ShowMessageBox(nullptr, text, vantrel::texts::kApplicationErrorCaption,
                            MB_ICONERROR | MB_OK);
}

void TApplication::DestroyForms() {
    // Cleared first, so that nothing running while the forms are destroyed finds a pointer to a
    // dead one.
    MainForm = nullptr;
    forms_.clear();
    terminated_ = false;
    // Cleared after the forms, so that calls added during their destruction go too; a waiting
    // handler could refer to a form that is gone.
    afterBoxes_.clear();
}

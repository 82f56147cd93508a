// The toolkit-independent half of the window classes: designed properties, the close path,
// pane loading and the application's handling of exceptions.
#include "platform/forms.hpp"

#include <typeinfo>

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
    peer_.reset();
}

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

void TMemoLines::RefuseOverCapacity(const std::string& text) const {
    const std::size_t capacity =
        memo_.Capacity != 0 ? memo_.Capacity : vantrel::core::kDefaultPaneCapacity;
    if (text.size() > capacity)
        throw vantrel::EInvalidOperation(vantrel::texts::kPaneTooLarge);
}

void TMemoLines::LoadFromStream(vantrel::core::ByteStream& stream) {
    const std::size_t start = std::min(stream.Position(), stream.Size());
    const std::string_view bytes(stream.Data() + start, stream.Size() - start);
    std::string text =
        vantrel::core::PaneTextFromBytes(vantrel::platform::TextOfChildOutput(bytes));
    stream.SetPosition(stream.Size());
    RefuseOverCapacity(text);
    if (text != memo_.Text())
        memo_.SetText(text);
}

void TMemoLines::Add(const std::string& line) {
    std::string text = vantrel::core::AppendPaneLine(memo_.Text(), line);
    RefuseOverCapacity(text);
    memo_.SetText(text);
}

bool TOpenDialog::Execute(const TForm* owner) {
    return toolkit::ExecuteOpenDialog(owner, *this);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery)
        Application->Dispatch([&] { OnCloseQuery(this, canClose); });
    if (!canClose)
        return;
    TCloseAction action = TCloseAction::caHide;
    // An error of the close handler (settings that cannot be stored) is shown, and the close
    // goes on: a window that refuses to close would hold the user in the program for as long
    // as the error lasts.
    if (OnClose)
        Application->Dispatch([&] { OnClose(this, action); });
    if (action == TCloseAction::caNone)
        return;
    if (Application->MainForm == this)
        Application->Terminate();
}

namespace {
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

int MessageDlg(const std::string& message, TMsgDlgType type, unsigned buttons,
               int /*helpContext*/) {
    return toolkit::ShowMessageDialog(message, type, buttons);
}

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;

void TApplication::Initialize() {
    toolkit::InitializeApplication();
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm& made = *form;
    forms_.push_back(std::move(form));
    if (MainForm == nullptr)
        MainForm = &made;
    made.CreatePeers();
    if (made.OnCreate)
        Dispatch([&made] { made.OnCreate(&made); });
}

void TApplication::Run() {
    if (MainForm != nullptr && !terminated_)
        toolkit::RunMessageLoop(*MainForm);
}

void TApplication::ProcessMessages() {
    toolkit::ProcessPendingEvents();
}

void TApplication::Queue(std::function<void()> handler) {
    toolkit::PostToMessageLoop([this, handler = std::move(handler)] { Dispatch(handler); });
}

void TApplication::Terminate() {
    terminated_ = true;
    toolkit::QuitMessageLoop();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return toolkit::ShowMessageBox(MainForm, text, caption, flags);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TApplication::ShowException(const std::exception& error) {
    toolkit::ShowMessageBox(MainForm, vantrel::core::ErrorBoxText(error.what()), Title,
                            MB_ICONERROR | MB_OK);
}

namespace {
const char* ExceptionClassName(const std::exception& error) {
    if (const auto* own = dynamic_cast<const vantrel::Exception*>(&error))
        return own->ClassName();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "EOutOfMemory";
    return "Exception";
}
} // namespace

void TApplication::ShowLastChanceError(const std::exception& error) {
    const std::string text = std::string("Exception ") + ExceptionClassName(error) + " in module " +
                             (Title.empty() ? std::string("program") : Title) + ".\n" +
                             vantrel::core::ErrorBoxText(error.what());
    toolkit::ShowMessageBox(nullptr, text, vantrel::texts::kApplicationErrorCaption,
                            MB_ICONERROR | MB_OK);
}

void TApplication::DestroyForms() {
    MainForm = nullptr;
    forms_.clear();
    terminated_ = false;
}

#include "platform/qt/control_peers_qt.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <memory>

#include "core/pane_text.hpp"
#include "core/scoped_flag.hpp"
#include "platform/qt/clickable_label_qt.hpp"
#include "platform/qt/container_qt.hpp"
#include "platform/qt/file_drop_qt.hpp"
#include "platform/qt/pane_edit_qt.hpp"
#include "platform/qt/picture_qt.hpp"
#include "platform/qt/prepared_document_qt.hpp"
#include "platform/qt/text_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"

namespace vantrel::platform::qt {
namespace {

// Peers of one widget class.
template <class W> class PeerOf : public WidgetPeer {
public:
    PeerOf(TControl& control, W* widget) : WidgetPeer(control, widget) {}

protected:
    W* Get() const { return static_cast<W*>(Widget()); }
};

class FormPeer : public PeerOf<FormWindow> {
public:
    explicit FormPeer(TForm& form) : PeerOf(form, new FormWindow(form)) {
        const bool hasClientSize = form.ClientWidth > 0 && form.ClientHeight > 0;
        Get()->resize(hasClientSize ? QSize(form.ClientWidth, form.ClientHeight)
                                    : QSize(form.Width, form.Height));
        if (!form.Icon.empty())
            Get()->ReadIconMeanwhile(form.Icon);
        if (form.OnDropFiles)
            new FileDropFilter(form, *Get());
    }
    std::string Text() const override { return Get() ? FromQt(Get()->windowTitle()) : ""; }
    void SetText(const std::string& text) override {
        if (Get())
            Get()->setWindowTitle(ToQt(text));
    }
    void UpdateShortCuts() override {
        if (Get())
            Get()->UpdateShortCuts();
    }

protected:
    // The message loop shows the window; a form that is no longer visible goes away.
    void ApplyProperties() override {
        if (!Control().Visible)
            Get()->hide();
    }
};

// A panel's caption is never seen: its children cover it.
class PanelPeer : public PeerOf<ContainerFrame> {
public:
    PanelPeer(TControl& control, QWidget* parent)
        : PeerOf(control, new ContainerFrame(control, parent)) {
        Get()->setFrameStyle(QFrame::Panel | QFrame::Raised);
        Get()->setLineWidth(1);
    }
    std::string Text() const override { return caption_; }
    void SetText(const std::string& text) override { caption_ = text; }

private:
    std::string caption_;
};

// Labels size themselves to their caption from their designed top-left corner.
class LabelPeer : public PeerOf<QLabel> {
public:
    LabelPeer(TLabel& control, QWidget* parent)
        : PeerOf(control, new QLabel(parent)), label_(control) {
        Get()->setTextFormat(Qt::PlainText);
    }
    std::string Text() const override { return Get() ? FromQt(Get()->text()) : ""; }
    void SetText(const std::string& text) override {
        if (!Get())
            return;
        Get()->setText(ToQt(text));
        Get()->resize(PlacedSize());
    }

protected:
    QSize PlacedSize() const override { return Get()->sizeHint(); }
    void ApplyProperties() override {
        QPalette palette =
            Get()->parentWidget() ? Get()->parentWidget()->palette() : Get()->palette();
        if (label_.FontColour != TTextColour::Default)
            palette.setColor(QPalette::WindowText,
                             QColor::fromRgb(TextColourRgb(label_.FontColour)));
        Get()->setPalette(palette);
    }

private:
    const TLabel& label_;
};

// A check box: the user's click turns the control's Checked over through its Click.
class CheckBoxPeer : public PeerOf<QCheckBox> {
public:
    CheckBoxPeer(TCheckBox& control, QWidget* parent)
        : PeerOf(control, new QCheckBox(parent)), box_(control) {
        QObject::connect(Get(), &QCheckBox::clicked, Get(), [&control] { control.Click(); });
    }
    std::string Text() const override { return Get() ? FromQt(Get()->text()) : ""; }
    void SetText(const std::string& text) override {
        if (Get())
            Get()->setText(ToQt(text));
    }

protected:
    void ApplyProperties() override {
        const QSignalBlocker quiet(Get());
        Get()->setChecked(box_.Checked);
    }

private:
    const TCheckBox& box_;
};

class EditPeer : public PeerOf<QLineEdit> {
public:
    EditPeer(TControl& control, QWidget* parent) : PeerOf(control, new QLineEdit(parent)) {
        Get()->setMaxLength(INT_MAX);
    }
    std::string Text() const override { return Get() ? FromQt(Get()->text()) : ""; }
    void SetText(const std::string& text) override {
        if (Get())
            Get()->setText(ToQt(text));
    }
    // Focus given by the program selects the whole text, as focus by the keyboard does.
    void SetFocus() override {
        WidgetPeer::SetFocus();
        if (Get())
            Get()->selectAll();
    }
};

// An editable drop-down box: any text may be typed, and typing neither completes it from the
// list nor adds it to the list.
class ComboBoxPeer : public PeerOf<QComboBox> {
public:
    ComboBoxPeer(TComboBox& control, QWidget* parent)
        : PeerOf(control, new QComboBox(parent)), items_(control.Items) {
        Get()->setEditable(true);
        Get()->setInsertPolicy(QComboBox::NoInsert);
        Get()->setCompleter(nullptr);
        Get()->lineEdit()->setMaxLength(INT_MAX);
    }
    std::string Text() const override { return Get() ? FromQt(Get()->currentText()) : ""; }
    void SetText(const std::string& text) override {
        if (Get())
            Get()->setEditText(ToQt(text));
    }
    void SetFocus() override {
        WidgetPeer::SetFocus();
        if (Get())
            Get()->lineEdit()->selectAll();
    }

protected:
    void ApplyProperties() override {
        const QSignalBlocker blocker(Get());
        const QString text = Get()->currentText();
        Get()->clear();
        for (const std::string& item : items_)
            Get()->addItem(ToQt(item));
        Get()->setEditText(text);
    }

private:
    const std::vector<std::string>& items_;
};

class ButtonPeer : public PeerOf<QPushButton> {
public:
    ButtonPeer(TClickable& control, QWidget* parent) : PeerOf(control, new QPushButton(parent)) {
        // Enter presses the button that has the focus.
        Get()->setAutoDefault(true);
        QObject::connect(Get(), &QPushButton::clicked, [&control] { control.Click(); });
    }
    std::string Text() const override { return Get() ? FromQt(Get()->text()) : ""; }
    void SetText(const std::string& text) override {
        if (Get())
            Get()->setText(ToQt(text));
    }
};

// The picture named by the control, from the program's resources, at its natural size from
// the control's top-left corner and cut off at the control's edges.
class ImagePeer : public PeerOf<ClickableLabel> {
public:
    ImagePeer(TImage& control, QWidget* parent)
        : PeerOf(control, new ClickableLabel(parent)), picture_(control.Picture) {
        Get()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Get()->SetOnClick([&control] { control.Click(); });
    }
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

protected:
    void ApplyProperties() override { Get()->setPixmap(LoadPicture(picture_)); }

private:
    const std::string& picture_;
    std::string text_;
};

// A pane: Tab moves on to the next control, Enter starts a new line. The text set last is kept
// as the program's text, so that reading it back costs nothing until the user edits the pane.
// A hidden pane holds its text only there: it is never laid out, which for a long text costs
// far more than the check itself.
//
// A text prepared in parts goes into a document of its own, made on a thread of its own while the
// text comes; at the show that document replaces the shown one, so that showing even a very long
// text costs only the lines on screen.
class MemoPeer : public PeerOf<PaneEdit> {
public:
    MemoPeer(TMemo& control, QWidget* parent)
        : PeerOf(control, new PaneEdit(parent)), memo_(control) {
        Get()->SetOnLineChosen([&control](int line) {
            bool handled = false;
            control.OnLineActivate(&control, line, handled);
            return handled;
        });
        // The pane's entries come after a separator, each running its handler once the menu
        // has gone.
        Get()->SetMenuFiller([&control](QMenu& menu) {
            if (control.MenuItems().empty())
                return;
            menu.addSeparator();
            for (const TMenuItem& item : control.MenuItems())
                QObject::connect(menu.addAction(ToQt(item.Caption)), &QAction::triggered, &menu,
                                 [&control, handler = item.OnClick] { handler(&control); });
        });
        Get()->setTabChangesFocus(true);
        Get()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // An edit of a document that is about to be replaced changes nothing of the text.
        QObject::connect(Get(), &QPlainTextEdit::textChanged, Get(), [this] {
            if (!settingText_ && !showing_)
                edited_ = true;
        });
    }
    const std::string* HeldText() const override {
        if (!Get())
            return nullptr;
        Text(); // brings text_ up to date with the user's edits
        return &text_;
    }
    std::string Text() const override {
        if (!Get())
            return {};
        if (edited_) {
            // The raw text keeps every character as it was set, with the block and line
            // separators of the document in place of the line breaks.
            QString text = Get()->document()->toRawText();
            text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            text_ = FromQt(text);
            edited_ = false;
        }
        return text_;
    }
    void SetText(const std::string& text) override {
        if (!Get())
            return;
        SwapInShownDocument();
        if (Text() == text)
            return;
        DropPreparedText();
        Get()->ClearLineColours();
        if (inWidget_ && memo_.Visible && !text_.empty() && text.starts_with(text_)) {
            // A line added to the pane: only the new text goes in.
            QTextCursor end(Get()->document());
            end.movePosition(QTextCursor::End);
            const core::ScopedFlag setting(settingText_);
            end.insertText(ToQt(std::string_view(text).substr(text_.size())));
            text_ = text;
            return;
        }
        core::ReplacePaneText(text_, text);
        inWidget_ = false;
        ShowTextWhenVisible();
    }
    bool PrepareText(const std::string& part) override {
        if (!Get() || !memo_.Visible)
            return false;
        SwapInShownDocument();
        if (!prepared_)
            prepared_ = std::make_unique<PreparedDocument>(*Get()->document());
        prepared_->Add(part);
        preparedLength_ += part.size();
        return true;
    }
    void ShowPreparedText(std::string&& text) override {
        if (!prepared_ || text.size() < preparedLength_) {
            SetText(text);
            return;
        }
        // The builder takes in the rest while the program goes on (the window classes the
        // messages meanwhile); the document goes into the widget when the widget is next
        // needed, and at the latest when the window's events run.
        if (text.size() > preparedLength_)
            prepared_->Add(text.substr(preparedLength_));
        showing_ = std::move(prepared_);
        preparedLength_ = 0;
        text_ = std::move(text);
        edited_ = false;
        inWidget_ = true;
        QMetaObject::invokeMethod(
            Get(), [this] { SwapInShownDocument(); }, Qt::QueuedConnection);
    }
    void SetLineColours(const std::vector<TTextColour>& colours) override {
        if (!Get())
            return;
        SwapInShownDocument();
        Get()->SetLineColours(colours);
    }
    void DropPreparedText() override {
        prepared_.reset();
        preparedLength_ = 0;
    }

protected:
    void ApplyProperties() override {
        Get()->setLineWrapMode(memo_.WordWrap ? QPlainTextEdit::WidgetWidth
                                              : QPlainTextEdit::NoWrap);
        Get()->setVerticalScrollBarPolicy(memo_.VerticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
        SwapInShownDocument();
        ShowTextWhenVisible();
    }

private:
    // Puts the document of the last shown text into the widget, once the builder has all of
    // it; nothing when it is there already.
    void SwapInShownDocument() {
        if (!showing_)
            return;
        std::unique_ptr<QTextDocument> document = showing_->Finish();
        showing_.reset();
        Get()->ClearLineColours();
        // The widget deletes its first document itself when it is replaced.
        const QPointer<QTextDocument> shown = Get()->document();
        document->setParent(Get());
        document->setUndoRedoEnabled(true);
        {
            const core::ScopedFlag setting(settingText_);
            Get()->setDocument(document.release());
        }
        // The documents the widget was given are the peer's.
        if (shown && shown->parent() == Get())
            delete shown.data();
    }

    void ShowTextWhenVisible() {
        if (inWidget_ || !memo_.Visible)
            return;
        const core::ScopedFlag setting(settingText_);
        Get()->setPlainText(ToQt(text_));
        inWidget_ = true;
    }

    const TMemo& memo_;
    mutable std::string text_;
    mutable bool edited_ = false; // the user changed the widget's text since it was set
    bool inWidget_ = true;        // the widget shows text_
    bool settingText_ = false;
    std::unique_ptr<PreparedDocument> prepared_; // the next document, while it is made
    std::size_t preparedLength_ = 0;             // bytes of the program's text handed to it
    std::unique_ptr<PreparedDocument> showing_;  // the document of text_, still being finished
};

std::unique_ptr<WidgetPeer> MakePeerOfKind(TControl& control, QWidget* parent) {
    switch (control.Kind()) {
    case TControlKind::Form:
        return std::make_unique<FormPeer>(static_cast<TForm&>(control));
    case TControlKind::Panel:
        return std::make_unique<PanelPeer>(control, parent);
    case TControlKind::Label:
        return std::make_unique<LabelPeer>(static_cast<TLabel&>(control), parent);
    case TControlKind::CheckBox:
        return std::make_unique<CheckBoxPeer>(static_cast<TCheckBox&>(control), parent);
    case TControlKind::Edit:
        return std::make_unique<EditPeer>(control, parent);
    case TControlKind::ComboBox:
        return std::make_unique<ComboBoxPeer>(static_cast<TComboBox&>(control), parent);
    case TControlKind::Button:
        return std::make_unique<ButtonPeer>(static_cast<TClickable&>(control), parent);
    case TControlKind::Image:
        return std::make_unique<ImagePeer>(static_cast<TImage&>(control), parent);
    case TControlKind::Memo:
        return std::make_unique<MemoPeer>(static_cast<TMemo&>(control), parent);
    }
    return nullptr;
}

} // namespace

std::unique_ptr<ControlPeer> MakeWidgetPeer(TControl& control) {
    std::unique_ptr<WidgetPeer> peer = MakePeerOfKind(control, WidgetOf(control.Parent()));
    QWidget* widget = peer->Widget();
    if (control.Kind() != TControlKind::Form && control.TabOrder < 0)
        widget->setFocusPolicy(Qt::NoFocus);
    peer->SetText(control.Text());
    peer->Update();
    return peer;
}

} // namespace vantrel::platform::qt

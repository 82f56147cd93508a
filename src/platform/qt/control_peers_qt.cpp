#include "platform/qt/control_peers_qt.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "core/pane_text.hpp"
#include "platform/qt/clickable_label_qt.hpp"
#include "platform/qt/container_qt.hpp"
#include "platform/qt/file_drop_qt.hpp"
#include "platform/qt/list_view_qt.hpp"
#include "platform/qt/pane_view_qt.hpp"
#include "platform/qt/picture_qt.hpp"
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
    std::string Text() const override { return Get() ? text_ : ""; }
    void SetText(const std::string& text) override {
        if (!Get())
            return;
        text_ = text;
        ShowText();
    }

protected:
    QSize PlacedSize() const override { return Get()->sizeHint(); }
    void ApplyProperties() override {
        ShowText();
        QPalette palette =
            Get()->parentWidget() ? Get()->parentWidget()->palette() : Get()->palette();
        if (label_.FontColour != TTextColour::Default)
            palette.setColor(QPalette::WindowText,
                             QColor::fromRgb(TextColourRgb(label_.FontColour)));
        if (palette != Get()->palette())
            Get()->setPalette(palette);
    }

private:
    // The caption, cut short with "…" where the label may not grow to its width. A check's
    // summary is set anew after every check and is mostly what it was: then there is nothing
    // to lay out again.
    void ShowText() {
        const Shown wanted{text_, label_.MaxWidth, Get()->font()};
        if (wanted == shown_)
            return;
        QString shown = ToQt(text_);
        if (label_.MaxWidth > 0)
            shown = Get()->fontMetrics().elidedText(shown, Qt::ElideRight, label_.MaxWidth);
        if (shown != Get()->text())
            Get()->setText(shown);
        Get()->resize(PlacedSize());
        shown_ = wanted;
    }

    // What the label shows now, and the width and face it was cut for.
    struct Shown {
        std::string text;
        int maxWidth = -1;
        QFont font;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    const TLabel& label_;
    std::string text_;
    std::optional<Shown> shown_;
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

// A pane: a read-only view of the program's text (Tab moves on to the next control). A hidden
// pane keeps its text to itself: it is never indexed or drawn.
class MemoPeer : public PeerOf<PaneView> {
public:
    MemoPeer(TMemo& control, QWidget* parent)
        : PeerOf(control, new PaneView(parent)), memo_(control) {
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
    }
    const std::string* HeldText() const override {
        if (!Get())
            return nullptr;
        return inWidget_ ? &Get()->Text() : &hidden_;
    }
    core::LineStarts HeldLineStarts() const override {
        if (!Get() || !inWidget_)
            return {};
        return Get()->Document().LineStartsOfText();
    }
    std::string Text() const override {
        const std::string* held = HeldText();
        return held ? *held : std::string();
    }
    void SetText(const std::string& text) override {
        if (Get() && text != *HeldText())
            TakeText(std::string(text));
    }
    void TakeText(std::string&& text) override {
        if (TextGoesToWidget())
            Get()->SetText(std::move(text));
        else if (Get())
            core::ReplacePaneText(hidden_, text);
    }
    void TakeDocument(core::PaneDocument&& document) override {
        if (TextGoesToWidget())
            Get()->SetDocument(std::move(document));
        else if (Get())
            core::ReplacePaneText(hidden_, document.ReleaseText());
    }
    void AppendText(std::string_view more) override {
        if (!Get())
            return;
        if (inWidget_)
            Get()->Append(more);
        else
            hidden_ += more;
    }
    void SetLineColours(const std::vector<TTextColour>& colours) override {
        if (Get())
            Get()->SetLineColours(colours);
    }

protected:
    // Whether a new text goes to the widget: a hidden pane keeps its text out of it (and
    // empties the widget once it is hidden).
    bool TextGoesToWidget() {
        if (!Get())
            return false;
        if (inWidget_ && !memo_.Visible) {
            Get()->SetText({});
            inWidget_ = false;
        }
        return inWidget_;
    }
    void ApplyProperties() override {
        Get()->setVerticalScrollBarPolicy(memo_.VerticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
        if (!inWidget_ && memo_.Visible) {
            Get()->SetText(std::move(hidden_));
            std::string().swap(hidden_);
            inWidget_ = true;
        }
    }

private:
    const TMemo& memo_;
    std::string hidden_;   // the text of a pane that has not been shown
    bool inWidget_ = true; // the widget holds the text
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
    case TControlKind::ListView:
        return MakeListViewPeer(static_cast<TListView&>(control), parent);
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

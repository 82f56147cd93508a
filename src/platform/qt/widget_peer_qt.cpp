#include "platform/qt/widget_peer_qt.hpp"

#include <QTextDocument>
#include <unordered_map>

#include "platform/qt/application_qt.hpp"
#include "platform/qt/container_qt.hpp"
#include "platform/qt/text_qt.hpp"

namespace vantrel::platform::qt {
namespace {

// Every control with a Qt peer, known from the moment the peer is made, before the control
// holds it: a parent that lays out its children finds the new one among them. Never torn
// down, so that a form destroyed late at exit may still sign off.
std::unordered_map<const TControl*, WidgetPeer*>& Peers() {
    static auto* peers = new std::unordered_map<const TControl*, WidgetPeer*>;
    return *peers;
}

// A hint as the widget's tool tip: always plain text. A text that Qt would take for markup goes
// as markup that shows it as it stands, its line breaks and spaces kept.
QString ToolTipOf(const std::string& hint) {
    const QString text = ToQt(hint);
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

WidgetPeer::WidgetPeer(TControl& control, QWidget* widget) : control_(control), widget_(widget) {
    Peers()[&control] = this;
}

WidgetPeer::~WidgetPeer() {
    delete widget_.data(); // unless its parent took it down first
    Peers().erase(&control_);
    if (Peers().empty())
        ReleaseApplication();
}

void WidgetPeer::Update() {
    if (widget_ == nullptr)
        return;
    widget_->setEnabled(control_.Enabled);
    if (control_.Cursor == TCursor::crHourGlass)
        widget_->setCursor(Qt::BusyCursor);
    else
        widget_->unsetCursor();
    widget_->setToolTip(ToolTipOf(control_.Hint));
    ApplyProperties();
    Place();
}

void WidgetPeer::SetFocus() {
    if (widget_ != nullptr)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool WidgetPeer::Focused() const {
    // The window's focus child, also while the window is not (yet) the active one.
    return widget_ != nullptr && widget_->window()->focusWidget() == widget_;
}

QSize WidgetPeer::PlacedSize() const {
    return {control_.Width, control_.Height};
}

void WidgetPeer::Place() {
    if (control_.Kind() == TControlKind::Form)
        return; // a window keeps the size and place it has on screen
    if (control_.Align == TAlign::alNone)
        widget_->setGeometry(QRect(QPoint(control_.Left, control_.Top), PlacedSize()));
    widget_->setVisible(control_.Visible);
    if (auto* parent = dynamic_cast<ContainerFrame*>(widget_->parentWidget()))
        parent->LayoutChildren();
    if (auto* self = dynamic_cast<ContainerFrame*>(widget_.data()))
        self->LayoutChildren();
}

QWidget* WidgetOf(const TControl* control) {
    const auto found = Peers().find(control);
    return found != Peers().end() ? found->second->Widget() : nullptr;
}

QWidget* VisibleWindowOf(const TForm* owner) {
    QWidget* widget = WidgetOf(owner);
    return widget != nullptr && widget->isVisible() ? widget->window() : nullptr;
}

TControl& RootOf(TControl& control) {
    TControl* root = &control;
    while (root->Parent() != nullptr)
        root = root->Parent();
    return *root;
}

} // namespace vantrel::platform::qt

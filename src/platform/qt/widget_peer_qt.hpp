// The Qt half of a control: the widget that shows it, placed by the control's designed
// properties.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/forms.hpp"

namespace vantrel::platform::qt {

class WidgetPeer : public ControlPeer {
public:
    // Takes `widget` over; it is deleted with the peer unless its parent took it down first.
    WidgetPeer(TControl& control, QWidget* widget);
    ~WidgetPeer() override;
    WidgetPeer(const WidgetPeer&) = delete;
    WidgetPeer& operator=(const WidgetPeer&) = delete;

    QWidget* Widget() const { return widget_; }

    // Places and shows the widget as the control's properties say, then lets the kind bring
    // in what else it keeps (items, wrapping).
    void Update() override;
    void SetFocus() override;
    bool Focused() const override;

protected:
    TControl& Control() const { return control_; }
    virtual void ApplyProperties() {}
    // The size the widget takes at its designed place; labels size themselves to the caption.
    virtual QSize PlacedSize() const;

private:
    void Place();

    TControl& control_;
    QPointer<QWidget> widget_;
};

// The widget of a control that has a Qt peer; null otherwise.
QWidget* WidgetOf(const TControl* control);

// The window of `owner` when it is on screen, to keep a box over it; null otherwise, and the
// box then stands on its own in the middle of the screen.
QWidget* VisibleWindowOf(const TForm* owner);

// The form that `control` sits on (itself for a form).
TControl& RootOf(TControl& control);

} // namespace vantrel::platform::qt

// Files dropped anywhere on a form's window, the boxes and the pane included: the drop goes to
// the form's OnDropFiles instead of the widget under the mouse.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "platform/forms.hpp"

class QMimeData;
class QWidget;

namespace vantrel::platform::qt {

// The local files a drag carries, as the program's paths (the file names' own bytes), in
// order; empty when it carries none.
std::vector<std::string> DroppedFiles(const QMimeData& data);

// Watches every widget of `window` (which it belongs to) for drags of files.
class FileDropFilter : public QObject {
public:
    FileDropFilter(TForm& form, QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm& form_;
    QWidget& window_;
};

} // namespace vantrel::platform::qt

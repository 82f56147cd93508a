// The file open dialog.
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/application_qt.hpp"
#include "platform/qt/file_filter.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "platform/toolkit.hpp"

namespace vantrel::platform::toolkit {

bool ExecuteOpenDialog(const TForm* owner, TOpenDialog& dialog) {
    qt::EnsureApplication();
    // Qt's own dialog, the same on every desktop and without one.
    QFileDialog fileDialog(qt::VisibleWindowOf(owner));
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken whether or not such a file exists.
    fileDialog.setFileMode(QFileDialog::AnyFile);

    QStringList nameFilters;
    for (const std::string& nameFilter : qt::NameFiltersFromFilter(dialog.Filter))
        nameFilters << QString::fromStdString(nameFilter);
    if (!nameFilters.isEmpty()) {
        fileDialog.setNameFilters(nameFilters);
        const bool inRange = dialog.FilterIndex >= 1 && dialog.FilterIndex <= nameFilters.size();
        fileDialog.selectNameFilter(nameFilters.at(inRange ? dialog.FilterIndex - 1 : 0));
    }

    // The last choice comes back in the name box, inside its own folder.
    if (!dialog.FileName.empty()) {
        const QFileInfo last(QString::fromStdString(dialog.FileName));
        fileDialog.setDirectory(last.absolutePath());
        fileDialog.selectFile(last.fileName());
    }

    if (fileDialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = fileDialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    dialog.FileName = QFileInfo(chosen.first()).absoluteFilePath().toStdString();
    const qsizetype filterIndex = nameFilters.indexOf(fileDialog.selectedNameFilter());
    if (filterIndex >= 0)
        dialog.FilterIndex = static_cast<int>(filterIndex) + 1;
    return true;
}

} // namespace vantrel::platform::toolkit

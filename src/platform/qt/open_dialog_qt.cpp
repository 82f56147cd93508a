// The file open dialog.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/application_qt.hpp"
#include "platform/qt/file_filter.hpp"
#include "platform/qt/shown_folder_qt.hpp"
#include "platform/qt/text_qt.hpp"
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
        nameFilters << qt::ToQt(nameFilter);
    if (!nameFilters.isEmpty()) {
        fileDialog.setNameFilters(nameFilters);
        const bool inRange = dialog.FilterIndex >= 1 && dialog.FilterIndex <= nameFilters.size();
        fileDialog.selectNameFilter(nameFilters.at(inRange ? dialog.FilterIndex - 1 : 0));
    }

    // The last choice comes back in the name box, inside its own folder. When the dialog
    // cannot show that folder, the name box holds the path from the folder shown, so that it
    // still names the same file.
    if (!dialog.FileName.empty()) {
        const QFileInfo last(qt::ToQt(dialog.FileName));
        const QString folder = qt::NearestShownFolder(last.absolutePath());
        fileDialog.setDirectory(folder);
        fileDialog.selectFile(QDir(folder).relativeFilePath(last.absoluteFilePath()));
    }

    if (fileDialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = fileDialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    dialog.FileName = qt::FromQt(QFileInfo(chosen.first()).absoluteFilePath());
    const qsizetype filterIndex = nameFilters.indexOf(fileDialog.selectedNameFilter());
    if (filterIndex >= 0)
        dialog.FilterIndex = static_cast<int>(filterIndex) + 1;
    return true;
}

} // namespace vantrel::platform::toolkit

// The folder dialog.
#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/application_qt.hpp"
#include "platform/qt/shown_folder_qt.hpp"
#include "platform/qt/text_qt.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "platform/toolkit.hpp"

namespace vantrel::platform::toolkit {

bool ExecuteFolderDialog(const TForm* owner, TFolderDialog& dialog) {
    qt::EnsureApplication();
    // Qt's own dialog, as the open dialog is: the same on every desktop and without one.
    QFileDialog folderDialog(qt::VisibleWindowOf(owner));
    folderDialog.setOption(QFileDialog::DontUseNativeDialog);
    folderDialog.setOption(QFileDialog::ShowDirsOnly);
    folderDialog.setAcceptMode(QFileDialog::AcceptOpen);
    folderDialog.setFileMode(QFileDialog::Directory);
    // The last choice is shown, or the nearest folder above it that is still there.
    if (!dialog.FolderName.empty())
        folderDialog.setDirectory(
            qt::NearestShownFolder(QFileInfo(qt::ToQt(dialog.FolderName)).absoluteFilePath()));

    if (folderDialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = folderDialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    dialog.FolderName = qt::FromQt(QFileInfo(chosen.first()).absoluteFilePath());
    return true;
}

} // namespace vantrel::platform::toolkit

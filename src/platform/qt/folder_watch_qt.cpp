// Watching a folder tree on Linux: Qt's file system watcher (inotify) on each of its folders,
// where files that come, go or are renamed over others show, and on each file of interest,
// where a file written in place shows. inotify allows each user a limited number of watches
// (often 8,192), so the folders are watched first and then the files, one by one, until the
// system refuses one it could read. A rename over a file leaves the file's own watch on the
// replaced file, so once the notices settle the files of the folders that changed are watched
// again wherever their paths lead now. A single-shot timer, restarted by every notice, makes a
// burst of notices one call.
//
// Qt names files in UTF-8: a file whose name is not UTF-8 cannot be watched itself, and shows
// only through its folder.
#include "platform/folder_watch.hpp"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <cstddef>
#include <utility>
#include <vector>

#include "core/file_stamp.hpp"
#include "platform/files.hpp"
#include "platform/qt/application_qt.hpp"

namespace vantrel::platform {

namespace {

QString PathInQt(const std::string& path) {
    return QDir::cleanPath(QString::fromStdString(path));
}

bool SameFile(const core::FileStamp& a, const core::FileStamp& b) {
    return a.exists && b.exists && a.volume == b.volume && a.identity == b.identity;
}

} // namespace

struct FolderWatch::Impl {
    explicit Impl(GatedHandler<> changedCallback) : changed(std::move(changedCallback)) {
        settle.setSingleShot(true);
        settle.setInterval(kSettleMilliseconds);
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged,
                         [this](const QString& folder) { Notice(folder); });
        QObject::connect(&watcher, &QFileSystemWatcher::fileChanged,
                         [this](const QString& file) { Notice(QFileInfo(file).path()); });
        QObject::connect(&settle, &QTimer::timeout, [this] { Settled(); });
    }

    struct File {
        QString path;
        core::FileStamp watched; // the file its own watch is on; not `exists` when none
    };

    enum class Outcome { Watched, NotThere, Refused };

    // Adds a watch on `path`. A refusal of a path that is there and may be read is the limit
    // on watches: no more are asked for until the next Watch.
    Outcome Add(const QString& path) {
        if (watcher.addPath(path))
            return Outcome::Watched;
        const QByteArray bytes = QFile::encodeName(path);
        if (!FileStampOf(bytes.toStdString()).exists || ::access(bytes.constData(), R_OK) != 0)
            return Outcome::NotThere;
        full = true;
        return Outcome::Refused;
    }

    // Keeps the file's own watch on the file its path leads to now, as far as the limit allows.
    void Follow(File& file, const QSet<QString>& watchedNow) {
        const core::FileStamp now = FileStampOf(QFile::encodeName(file.path).toStdString());
        const bool watched = watchedNow.contains(file.path);
        if (watched && SameFile(now, file.watched))
            return;
        if (watched)
            watcher.removePath(file.path);
        file.watched = {};
        if (now.exists && !full && Add(file.path) == Outcome::Watched)
            file.watched = now;
    }

    // Watches `rootPath`, then `folders`, then `wanted`, keeping the watches it has on those
    // (so that no notice about them is missed meanwhile) and dropping the others. False when
    // the root cannot be watched.
    bool Rewatch(const QString& rootPath, const std::vector<std::string>& folders,
                 const std::vector<std::string>& wanted) {
        QStringList folderPaths{rootPath};
        for (const std::string& folder : folders)
            folderPaths << PathInQt(folder);
        QSet<QString> filePaths;
        for (const std::string& file : wanted)
            filePaths.insert(PathInQt(file));
        const QSet<QString> wantedFolders(folderPaths.begin(), folderPaths.end());
        QStringList dropped;
        for (const QString& folder : watcher.directories())
            if (!wantedFolders.contains(folder))
                dropped << folder;
        for (const QString& file : watcher.files())
            if (!filePaths.contains(file))
                dropped << file;
        if (!dropped.isEmpty())
            watcher.removePaths(dropped);

        full = false;
        const QStringList watchedFolders = watcher.directories();
        QSet<QString> folderSet(watchedFolders.begin(), watchedFolders.end());
        for (const QString& folder : std::as_const(folderPaths)) {
            if (full)
                break;
            if (!folderSet.contains(folder) && Add(folder) == Outcome::Watched)
                folderSet.insert(folder);
        }
        if (!folderSet.contains(rootPath))
            return false;

        QHash<QString, core::FileStamp> before;
        for (const File& file : files)
            before.insert(file.path, file.watched);
        files.clear();
        filesOfFolder.clear();
        files.reserve(filePaths.size());
        const QStringList watchedList = watcher.files();
        const QSet<QString> watchedNow(watchedList.begin(), watchedList.end());
        QSet<QString> seen;
        for (const std::string& name : wanted) {
            const QString path = PathInQt(name);
            if (seen.contains(path))
                continue;
            seen.insert(path);
            File& file = files.emplace_back(File{path, before.value(path)});
            filesOfFolder[QFileInfo(path).path()].push_back(files.size() - 1);
            Follow(file, watchedNow);
        }
        return true;
    }

    void Notice(const QString& folder) {
        if (root.empty())
            return;
        changedFolders.insert(QDir::cleanPath(folder));
        settle.start();
    }

    void Settled() {
        if (root.empty())
            return;
        const QStringList watchedList = watcher.files();
        const QSet<QString> watchedNow(watchedList.begin(), watchedList.end());
        for (const QString& folder : std::as_const(changedFolders)) {
            const auto found = filesOfFolder.constFind(folder);
            if (found == filesOfFolder.constEnd())
                continue;
            for (const std::size_t index : *found)
                Follow(files[index], watchedNow);
        }
        changedFolders.clear();
        // A copy: the callback may end the watch, and with it this object.
        const GatedHandler<> callback = changed;
        callback();
    }

    void Stop() {
        settle.stop();
        const QStringList watched = watcher.files() + watcher.directories();
        if (!watched.isEmpty())
            watcher.removePaths(watched);
        root.clear();
        files.clear();
        filesOfFolder.clear();
        changedFolders.clear();
        full = false;
    }

    GatedHandler<> changed;
    std::string root; // as given; empty when nothing is watched
    std::vector<File> files;
    QHash<QString, std::vector<std::size_t>> filesOfFolder; // indexes into `files`
    QSet<QString> changedFolders;                           // since the last call
    bool full = false; // the system refused a watch: no more are asked for
    QFileSystemWatcher watcher;
    QTimer settle;
};

// The system's watcher is made when the first tree is watched: most runs of the program never
// check a folder.
FolderWatch::FolderWatch(GatedHandler<> changed) : changed_(std::move(changed)) {}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::Watch(const std::string& root, const std::vector<std::string>& folders,
                        const std::vector<std::string>& files) {
    if (!impl_) {
        qt::EnsureApplication();
        impl_ = std::make_unique<Impl>(changed_);
    }
    Impl& impl = *impl_;
    const QString rootPath = PathInQt(root);
    // Another tree keeps nothing of the earlier one; the same one keeps its watches and a
    // change noticed before this call, which the caller's listing may have missed.
    if (root != impl.root)
        impl.Stop();
    if (root.empty() || !QFileInfo(rootPath).isDir() || !impl.Rewatch(rootPath, folders, files)) {
        impl.Stop();
        return false;
    }
    impl.root = root;
    return true;
}

void FolderWatch::Stop() {
    if (impl_)
        impl_->Stop();
}

const std::string& FolderWatch::Root() const {
    static const std::string none;
    return impl_ ? impl_->root : none;
}

} // namespace vantrel::platform

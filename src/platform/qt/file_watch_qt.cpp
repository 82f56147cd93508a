// Watching a file for saves on Linux: Qt's file system watcher (inotify) on the file, for
// writes in place, and on its folder, where a file renamed over it shows. A rename over the
// file leaves the file's own watch on the replaced file, so each notice puts it back on
// whatever file the path names now. A single-shot timer, restarted by every notice, settles
// the notices; the file's stamp is the system's (FileStampOf).
#include "platform/file_watch.hpp"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <utility>

#include "core/file_stamp.hpp"
#include "platform/files.hpp"
#include "platform/qt/application_qt.hpp"

namespace vantrel::platform {

namespace {

bool SameFile(const core::FileStamp& a, const core::FileStamp& b) {
    return a.volume == b.volume && a.identity == b.identity;
}

} // namespace

struct FileWatch::Impl {
    Impl(GatedHandler<> savedCallback, GatedHandler<> goneCallback)
        : saved(std::move(savedCallback)), gone(std::move(goneCallback)) {
        settle.setSingleShot(true);
        settle.setInterval(kSettleMilliseconds);
        QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, [this] { Notice(); });
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [this] { Notice(); });
        QObject::connect(&settle, &QTimer::timeout, [this] { Settled(); });
    }

    // Keeps the file's own watch on the file the path names now.
    void FollowFile(const core::FileStamp& now) {
        if (!now.exists)
            return;
        if (watcher.files().contains(file) && SameFile(now, watchedFile))
            return;
        watcher.removePath(file);
        if (watcher.addPath(file))
            watchedFile = now;
    }

    void Notice() {
        if (path.empty())
            return;
        FollowFile(FileStampOf(fileBytes));
        settle.start();
    }

    void Settled() {
        if (path.empty())
            return;
        const core::FileStamp now = FileStampOf(fileBytes);
        const core::FileChange change = core::CompareFileStamps(last, now);
        last = now;
        if (change == core::FileChange::Saved) {
            FollowFile(now);
            // A copy: the callback may end the watch, and with it this object.
            const GatedHandler<> callback = saved;
            callback();
        } else if (change == core::FileChange::Gone) {
            Stop();
            const GatedHandler<> callback = gone;
            callback();
        }
    }

    void Stop() {
        settle.stop();
        const QStringList watched = watcher.files() + watcher.directories();
        if (!watched.isEmpty())
            watcher.removePaths(watched);
        path.clear();
    }

    GatedHandler<> saved;
    GatedHandler<> gone;
    std::string path;            // as given; empty when nothing is watched
    QString file;                // absolute
    std::string fileBytes;       // as the system names it
    core::FileStamp last;        // when the watch began or last reported
    core::FileStamp watchedFile; // the file the file's own watch is on
    QFileSystemWatcher watcher;
    QTimer settle;
};

FileWatch::FileWatch(GatedHandler<> saved, GatedHandler<> gone) {
    qt::EnsureApplication();
    impl_ = std::make_unique<Impl>(std::move(saved), std::move(gone));
}

FileWatch::~FileWatch() = default;

bool FileWatch::Watch(const std::string& path) {
    Impl& impl = *impl_;
    impl.Stop();
    if (path.empty())
        return false;
    const QFileInfo info(QString::fromStdString(path));
    impl.file = info.absoluteFilePath();
    impl.fileBytes = QFile::encodeName(impl.file).toStdString();
    const core::FileStamp now = FileStampOf(impl.fileBytes);
    if (!now.exists || !impl.watcher.addPath(impl.file) ||
        !impl.watcher.addPath(info.absolutePath())) {
        impl.Stop();
        return false;
    }
    impl.last = now;
    impl.watchedFile = now;
    impl.path = path;
    return true;
}

void FileWatch::Stop() {
    impl_->Stop();
}

const std::string& FileWatch::Path() const {
    return impl_->path;
}

} // namespace vantrel::platform

// Watching a folder tree on Windows. A thread of the watch's own waits on one change
// notification for the root's whole subtree (names of files and folders, writes and sizes: a
// file written in place, renamed over another, added or removed anywhere below shows there)
// and on a stop event. Once the notices have been quiet for the settle time it posts one
// notice to a message-only window of the watch (notice_window_win32.hpp), whose procedure
// runs on the thread that made the watch; a notice posted before the latest Watch or Stop
// carries an older round number and is dropped there. Stop sets the event and joins the
// thread.
#include "platform/folder_watch.hpp"

// The window system's declarations come through the toolkit's, after the window classes.
#include "platform/win32/toolkit_win32_handles.hpp"

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/notice_window_win32.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

namespace {

using win32::NoticeWindow;
using win32::UniqueHandle;
using UniqueChangeNotification =
    win32::UniqueObject<HANDLE, &::FindCloseChangeNotification, &win32::IsKernelHandle>;

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE;

// What the watch's thread works with; it owns none of it.
struct WatchThread {
    HANDLE notification;
    HANDLE stop;
    HWND window;
    WPARAM round;

    void Run() const {
        const HANDLE events[] = {stop, notification};
        bool settling = false;
        ULONGLONG due = 0;
        while (true) {
            DWORD wait = INFINITE;
            if (settling) {
                const ULONGLONG now = ::GetTickCount64();
                wait = due > now ? static_cast<DWORD>(due - now) : 0;
            }
            const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, wait);
            if (woken == WAIT_OBJECT_0 + 1) {
                // A notification that cannot be renewed (its folder went) tells no more: what
                // came so far is told at once.
                if (!::FindNextChangeNotification(notification)) {
                    NoticeWindow::Post(window, round, 0);
                    return;
                }
                settling = true;
                due = ::GetTickCount64() + FolderWatch::kSettleMilliseconds;
                continue;
            }
            if (woken != WAIT_TIMEOUT)
                return; // stopped, or the wait failed: nothing more can be told
            settling = false;
            NoticeWindow::Post(window, round, 0);
        }
    }
};

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

struct FolderWatch::Impl {
    explicit Impl(GatedHandler<> changedCallback) : changed(std::move(changedCallback)) {}

    ~Impl() { Stop(); }

    void Receive(WPARAM noticeRound) {
        if (noticeRound != round || root.empty())
            return;
        // A copy: the callback may end the watch, and with it this object.
        const GatedHandler<> callback = changed;
        callback();
    }

    void Stop() {
        ++round;
        if (stop)
            ::SetEvent(stop.Get());
        if (worker.joinable())
            worker.join();
        stop.Reset();
        notification.Reset();
        root.clear();
    }

    // The root's notification covers its whole subtree: the folders and files below need no
    // watch of their own. Each listed folder is opened for a moment all the same, since Wine
    // follows only the folders below a root that the process has opened (or that it saw
    // made after the watch began); Windows loses nothing by it, and no folder is kept open.
    bool Watch(const std::string& utf8Root, const std::vector<std::string>& folders) {
        Stop();
        const std::wstring folder = win32::WideFromUtf8(utf8Root);
        if (utf8Root.empty() || window.Handle() == nullptr || !IsFolder(folder))
            return false;
        notification.Reset(::FindFirstChangeNotificationW(folder.c_str(), TRUE, kChanges));
        for (const std::string& below : folders) {
            const win32::UniqueHandle opened(
                ::CreateFileW(win32::WideFromUtf8(below).c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        }
        stop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!notification || !stop) {
            Stop();
            return false;
        }
        try {
            worker = std::thread(&WatchThread::Run, WatchThread{notification.Get(), stop.Get(),
                                                                window.Handle(), round});
        } catch (const std::system_error&) {
            Stop();
            return false;
        }
        root = utf8Root;
        return true;
    }

    GatedHandler<> changed;
    std::string root; // as given; empty when nothing is watched
    WPARAM round = 0; // changes with each Watch and Stop
    NoticeWindow window{[this](WPARAM noticeRound, LPARAM) { Receive(noticeRound); }};
    UniqueChangeNotification notification;
    UniqueHandle stop;
    std::thread worker;
};

// The watch's window and thread are made when the first tree is watched: most runs of the
// program never check a folder.
FolderWatch::FolderWatch(GatedHandler<> changed) : changed_(std::move(changed)) {}

FolderWatch::~FolderWatch() = default;

bool FolderWatch::Watch(const std::string& root, const std::vector<std::string>& folders,
                        const std::vector<std::string>& /*files*/) {
    if (!impl_)
        impl_ = std::make_unique<Impl>(changed_);
    return impl_->Watch(root, folders);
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

// Watching a file for saves on Windows. A thread of the watch's own waits on a change
// notification for the file's folder (writes, sizes and names: a write in place and a file
// renamed over it both show there) and on a stop event. When the notices have settled it
// compares the file's stamp with the last one, on its own thread, and posts what it found to
// a message-only window of the watch (notice_window_win32.hpp), whose procedure runs on the
// thread that made the watch; a result posted before the latest Watch or Stop carries an older
// round number and is dropped there. Stop sets the event and joins the thread.
#include "platform/file_watch.hpp"

// The window system's declarations come through the toolkit's, after the window classes.
#include "platform/win32/toolkit_win32_handles.hpp"

#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "core/file_stamp.hpp"
#include "platform/win32/files_win32.hpp"
#include "platform/win32/notice_window_win32.hpp"
#include "platform/win32/unique_handle.hpp"
#include "platform/win32/wide_text.hpp"

namespace vantrel::platform {

namespace {

using win32::NoticeWindow;
using win32::UniqueHandle;
using UniqueChangeNotification =
    win32::UniqueObject<HANDLE, &::FindCloseChangeNotification, &win32::IsKernelHandle>;

// A file the system will not open for a moment (a save holding it without sharing, a
// deletion not yet complete) is tried again after the settle time, this many times at most,
// and then counts as gone.
constexpr int kBusyRetries = 20;

// What the watch's thread works with; it owns none of it.
struct WatchThread {
    std::wstring file;
    HANDLE notification;
    HANDLE stop;
    HWND window;
    WPARAM round;
    core::FileStamp last;

    void Post(core::FileChange change) const {
        // The notice's values: the round, and the core::FileChange.
        NoticeWindow::Post(window, round, static_cast<LPARAM>(change));
    }

    void Run() {
        const HANDLE events[] = {stop, notification};
        bool settling = false;
        ULONGLONG due = 0;
        int busy = 0;
        while (true) {
            DWORD wait = INFINITE;
            if (settling) {
                const ULONGLONG now = ::GetTickCount64();
                wait = due > now ? static_cast<DWORD>(due - now) : 0;
            }
            const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, wait);
            if (woken == WAIT_OBJECT_0 + 1) {
                ::FindNextChangeNotification(notification);
                settling = true;
                due = ::GetTickCount64() + FileWatch::kSettleMilliseconds;
                continue;
            }
            if (woken != WAIT_TIMEOUT)
                return; // stopped, or the wait failed: nothing more can be told
            std::optional<core::FileStamp> now = win32::TryFileStampOf(file);
            if (!now && ++busy <= kBusyRetries) {
                due = ::GetTickCount64() + FileWatch::kSettleMilliseconds;
                continue;
            }
            busy = 0;
            settling = false;
            const core::FileChange change =
                core::CompareFileStamps(last, now.value_or(core::FileStamp{}));
            last = now.value_or(core::FileStamp{});
            if (change != core::FileChange::None)
                Post(change);
            if (change == core::FileChange::Gone)
                return;
        }
    }
};

} // namespace

struct FileWatch::Impl {
    Impl(GatedHandler<> savedCallback, GatedHandler<> goneCallback)
        : saved(std::move(savedCallback)), gone(std::move(goneCallback)) {}

    ~Impl() { Stop(); }

    void Receive(WPARAM noticeRound, LPARAM change) {
        if (noticeRound == round && !path.empty())
            Deliver(static_cast<core::FileChange>(change));
    }

    void Deliver(core::FileChange change) {
        if (change == core::FileChange::Gone)
            Stop();
        // A copy: the callback may end the watch, and with it this object.
        const GatedHandler<> callback = change == core::FileChange::Gone ? gone : saved;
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
        path.clear();
    }

    bool Watch(const std::string& utf8Path) {
        Stop();
        if (utf8Path.empty() || window.Handle() == nullptr)
            return false;
        std::error_code error;
        const std::filesystem::path file =
            std::filesystem::absolute(win32::WideFromUtf8(utf8Path), error);
        if (error)
            return false;
        const std::optional<core::FileStamp> stamp = win32::TryFileStampOf(file.wstring());
        if (!stamp || !stamp->exists)
            return false;
        notification.Reset(::FindFirstChangeNotificationW(file.parent_path().c_str(), FALSE,
                                                          FILE_NOTIFY_CHANGE_LAST_WRITE |
                                                              FILE_NOTIFY_CHANGE_FILE_NAME |
                                                              FILE_NOTIFY_CHANGE_SIZE));
        stop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!notification || !stop) {
            Stop();
            return false;
        }
        try {
            worker = std::thread(&WatchThread::Run,
                                 WatchThread{file.wstring(), notification.Get(), stop.Get(),
                                             window.Handle(), round, *stamp});
        } catch (const std::system_error&) {
            Stop();
            return false;
        }
        path = utf8Path;
        return true;
    }

    GatedHandler<> saved;
    GatedHandler<> gone;
    std::string path; // as given; empty when nothing is watched
    WPARAM round = 0; // changes with each Watch and Stop
    NoticeWindow window{
        [this](WPARAM noticeRound, LPARAM change) { Receive(noticeRound, change); }};
    UniqueChangeNotification notification;
    UniqueHandle stop;
    std::thread worker;
};

FileWatch::FileWatch(GatedHandler<> saved, GatedHandler<> gone)
    : impl_(std::make_unique<Impl>(std::move(saved), std::move(gone))) {}

FileWatch::~FileWatch() = default;

bool FileWatch::Watch(const std::string& path) {
    return impl_->Watch(path);
}

void FileWatch::Stop() {
    impl_->Stop();
}

const std::string& FileWatch::Path() const {
    return impl_->path;
}

} // namespace vantrel::platform

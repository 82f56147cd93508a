// Watching the files and folders of a folder check for changes, so that the window can check
// again what was saved, and list what came or went.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/event_gate.hpp"

namespace vantrel::platform {

// Watches a folder tree. After a change notice about anything in it (a file written in place
// or replaced by a rename, a file or folder added, removed or renamed), the watch waits until
// the notices have been quiet for kSettleMilliseconds and then calls `changed` once: a burst
// of hundreds of changes (a checkout) is one call. What changed is for the caller to find out
// (it compares the files' stamps, platform::FileStampOf, and lists the tree again).
//
// Linux: the toolkit's watcher (inotify) on every folder given and on the files given, as far
// as the system allows watches; Windows: the root folder's change notification for its whole
// subtree. The callback runs on the thread that made the watch, from its message loop,
// through the program's gate, never after Stop() or the watch's destruction; it may Stop() the
// watch, Watch() again or destroy it.
class FolderWatch {
public:
    static constexpr int kSettleMilliseconds = 300;

    explicit FolderWatch(GatedHandler<> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the tree of `root` from now on (instead of any earlier one): `folders` are its
    // folders and `files` the files of interest in it, all absolute (UTF-8); a system that
    // watches the whole subtree of `root` may ignore them. False when nothing could be
    // watched (no such folder, or the system refuses).
    bool Watch(const std::string& root, const std::vector<std::string>& folders,
               const std::vector<std::string>& files);
    // Stops watching; harmless when nothing is watched.
    void Stop();
    // The root as Watch was given it; empty when nothing is watched.
    const std::string& Root() const;

private:
    struct Impl;
    GatedHandler<> changed_; // the callback, kept until the first Watch makes the system's watch
    std::unique_ptr<Impl> impl_;
};

} // namespace vantrel::platform

// Watching one file for saves, so that the window can check it again after each one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/event_gate.hpp"

namespace vantrel::platform {

// Watches one file for saves: written in place (in one write or several, truncated first or
// not) or replaced by another file renamed over it, as most editors save. After a change
// notice about the file (or its folder, which is where a rename over it shows), the watch
// waits until the notices have been quiet for kSettleMilliseconds and then compares what the
// system reports about the file with what it reported last (core::CompareFileStamps): so a
// save is reported once, some 150 ms after its last write, however many writes it took.
//
// The callbacks run on the thread that made the watch, from its message loop (also from
// toolkit::ProcessPendingEvents, like any other event), through the program's gate, never
// from another thread, and never after Stop() or the watch's destruction. A callback may Stop()
// the watch, Watch() another file or destroy the watch.
class FileWatch {
public:
    // How long the notices must have been quiet before the file is compared.
    static constexpr int kSettleMilliseconds = 150;

    // saved: the watched file was saved (once per save, after its writes settled);
    // gone: the file disappeared (deleted, or renamed away and not replaced); the watch has
    // stopped by then, and Path() is empty.
    FileWatch(GatedHandler<> saved, GatedHandler<> gone);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches `path` (UTF-8) from now on instead of any earlier file; false when it cannot be
    // watched (no such file, or the system refuses), and then nothing is watched.
    bool Watch(const std::string& path);
    // Stops watching; harmless when nothing is watched.
    void Stop();
    // The watched file as Watch was given it; empty when nothing is watched.
    const std::string& Path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vantrel::platform

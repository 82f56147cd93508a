// Watching a file without a file system: the watched path is recorded in the state, and a
// test announces saves and disappearances (AnnounceSave, AnnounceGone), whose callbacks then
// run from the message loop. One watch at a time is announced to: the last one started.
#include "platform/file_watch.hpp"

#include <cstdint>
#include <utility>

#include "platform/headless/headless.hpp"

namespace vantrel::platform {

struct FileWatch::Impl {
    GatedHandler<> saved;
    GatedHandler<> gone;
    std::string path;
};

namespace {

// The watch announcements go to, with its callbacks, and a number that changes with each
// Watch and Stop, so that a callback queued before them does not run.
struct Announced {
    FileWatch* watch = nullptr;
    std::uint64_t round = 0;
    GatedHandler<> saved;
    GatedHandler<> gone;
};

Announced& Current() {
    static Announced current;
    return current;
}

// Queues `deliver` for the watch now announced to, to run if it is still that watch then.
void Announce(void (*deliver)(Announced&)) {
    const Announced& announced = Current();
    if (announced.watch == nullptr)
        return;
    headless::GetState().queued.push_back(
        [watch = announced.watch, round = announced.round, deliver] {
            Announced now = Current(); // a copy: the callback may start or end a watch
            if (now.watch == watch && now.round == round)
                deliver(now);
        });
}

} // namespace

FileWatch::FileWatch(GatedHandler<> saved, GatedHandler<> gone)
    : impl_(std::make_unique<Impl>(Impl{std::move(saved), std::move(gone), {}})) {}

FileWatch::~FileWatch() {
    Stop();
}

bool FileWatch::Watch(const std::string& path) {
    Stop();
    if (path.empty() || headless::GetState().refuseWatch)
        return false;
    impl_->path = path;
    Current() = {this, Current().round + 1, impl_->saved, impl_->gone};
    headless::GetState().watchedPath = path;
    return true;
}

void FileWatch::Stop() {
    impl_->path.clear();
    if (Current().watch == this) {
        Current() = {nullptr, Current().round + 1, {}, {}};
        headless::GetState().watchedPath.clear();
    }
}

const std::string& FileWatch::Path() const {
    return impl_->path;
}

} // namespace vantrel::platform

namespace vantrel::headless {

void AnnounceSave() {
    platform::Announce([](platform::Announced& now) { now.saved(); });
}

void AnnounceGone() {
    platform::Announce([](platform::Announced& now) {
        now.watch->Stop();
        now.gone();
    });
}

} // namespace vantrel::headless

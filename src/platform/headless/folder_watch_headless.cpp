// Watching a folder tree without a file system: what the watch was given is recorded in the
// state, and a test announces a change (AnnounceFolderChange), whose callback then runs from
// the message loop. One watch at a time is announced to: the last one started.
#include "platform/folder_watch.hpp"

#include <cstdint>
#include <utility>

#include "platform/headless/headless.hpp"

namespace vantrel::platform {

struct FolderWatch::Impl {
    GatedHandler<> changed;
    std::string root;
};

namespace {

// The watch announcements go to, and a number that changes with each Watch and Stop, so that
// a callback queued before them does not run.
struct AnnouncedTree {
    FolderWatch* watch = nullptr;
    std::uint64_t round = 0;
    GatedHandler<> changed;
};

AnnouncedTree& CurrentTree() {
    static AnnouncedTree current;
    return current;
}

} // namespace

FolderWatch::FolderWatch(GatedHandler<> changed)
    : impl_(std::make_unique<Impl>(Impl{std::move(changed), {}})) {}

FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Watch(const std::string& root, const std::vector<std::string>& folders,
                        const std::vector<std::string>& files) {
    headless::State& state = headless::GetState();
    // The same tree again keeps a change announced before, as the systems' watches do.
    const bool sameTree = CurrentTree().watch == this && impl_->root == root;
    if (!sameTree)
        Stop();
    if (root.empty() || state.refuseFolderWatch) {
        Stop();
        return false;
    }
    impl_->root = root;
    if (!sameTree)
        CurrentTree() = {this, CurrentTree().round + 1, impl_->changed};
    state.watchedRoot = root;
    state.watchedFolders = folders;
    state.watchedFiles = files;
    return true;
}

void FolderWatch::Stop() {
    impl_->root.clear();
    if (CurrentTree().watch == this) {
        CurrentTree() = {nullptr, CurrentTree().round + 1, {}};
        headless::State& state = headless::GetState();
        state.watchedRoot.clear();
        state.watchedFolders.clear();
        state.watchedFiles.clear();
    }
}

const std::string& FolderWatch::Root() const {
    return impl_->root;
}

} // namespace vantrel::platform

namespace vantrel::headless {

void AnnounceFolderChange() {
    const platform::AnnouncedTree& announced = platform::CurrentTree();
    if (announced.watch == nullptr)
        return;
    GetState().queued.push_back([watch = announced.watch, round = announced.round] {
        // A copy: the callback may start or end a watch.
        const platform::AnnouncedTree now = platform::CurrentTree();
        if (now.watch == watch && now.round == round)
            now.changed();
    });
}

} // namespace vantrel::headless

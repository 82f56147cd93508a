#include "FolderCheck.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "Colours.hpp"
#include "core/byte_stream.hpp"
#include "core/check_command.hpp"
#include "core/check_summary.hpp"
#include "core/missing_module.hpp"
#include "core/pane_text.hpp"
#include "core/project_paths.hpp"
#include "core/quoted_command_line.hpp"
#include "core/texts.hpp"
#include "platform/child_output_text.hpp"
#include "platform/files.hpp"
#include "platform/paths.hpp"
#include "platform/process.hpp"
#include "platform/project_files.hpp"
#include "platform/stream_memory.hpp"

namespace core = vantrel::core;
namespace texts = vantrel::texts;

TFileCheck RunFileCheck(const std::string& path, const TFileCheckSettings& settings,
                        const core::StopAsked& stopAsked) {
    TFileCheck check;
    check.stamp = vantrel::platform::FileStampOf(path);
    core::CheckRequest request = settings.request;
    request.scriptPath = path;
    check.plan = core::PlanCheck(vantrel::platform::ProjectFileSystem(), request);
    const core::CommandLine commandLine = core::CommandLineOf(check.plan.arguments);
    core::ByteStream input(vantrel::platform::StreamMemory());
    core::ByteStream output(vantrel::platform::StreamMemory());
    core::ByteStream error(vantrel::platform::StreamMemory());
    vantrel::platform::ChildRunControl control = settings.limits;
    control.whileWaiting = stopAsked;
    control.workingFolder = core::FolderToRunIn(vantrel::platform::ProjectFileSystem(), check.plan);
    const auto run = vantrel::platform::RunChild(commandLine, input, output, error, control);
    if (!run.launched) {
        check.outcome.summary = {texts::kSummaryLaunchFailed, core::SummaryColour::Red};
        check.text = texts::kLaunchFailedMessage;
        return check;
    }
    if (run.errorOverflow) {
        check.outcome.summary = {texts::kSummaryTooMuchOutput, core::SummaryColour::Red};
        return check;
    }
    check.stopped = run.stopped;
    std::string text = core::IntoPaneText(
        vantrel::platform::TextOfChildOutput(std::string_view(error.Data(), error.Size())));
    check.messages = core::SplitMessages(text, settings.catalogue, check.plan.arguments.back());
    core::CheckSummary summary = core::SummarizeCheck(check.messages, run.stopped);
    // A module that could not be found is named, as a single check's summary names it.
    if (const auto missing = core::FindMissingModule(text); missing && !run.stopped)
        core::NameMissingModule(summary, *missing);
    check.outcome = core::OutcomeOfCheck(check.messages, summary);
    if (text.size() > TFolderCheck::kKeptTextBytes) {
        text.resize(TFolderCheck::kKeptTextBytes);
        check.messages.clear();
    }
    check.text = std::move(text);
    return check;
}

TFolderCheck::TFolderCheck(std::string root, TFileCheckSettings settings)
    : root_(std::move(root)), settings_(std::move(settings)), pool_(MakePool()) {}

std::unique_ptr<TFolderCheck::Pool> TFolderCheck::MakePool() {
    return std::make_unique<Pool>(
        core::ProcessorCount(),
        [this](const Job& job, const core::StopAsked& stopAsked) {
            // The row reads "checking…" from now on, not "waiting".
            {
                const std::lock_guard lock(newsMutex_);
                started_.push_back(job.relative);
                news_ = true;
            }
            newsCame_.notify_one();
            return RunFileCheck(job.absolute, settings_, stopAsked);
        },
        [this] {
            const std::lock_guard lock(newsMutex_);
            news_ = true;
            newsCame_.notify_one();
        });
}

// The pool goes first: its workers use the settings and the notifier uses the mutex.
TFolderCheck::~TFolderCheck() {
    pool_.reset();
}

std::string TFolderCheck::Absolute(const std::string& relative) const {
    return core::JoinPath(root_, relative, vantrel::platform::SystemPathStyle());
}

bool TFolderCheck::Scan() {
    const core::PathStyle& style = vantrel::platform::SystemPathStyle();
    core::FolderFiles found =
        core::ListFolderFiles(vantrel::platform::ProjectFileSystem(), root_, style);
    rootReadable_ = !found.rootUnreadable;
    capped_ = found.capped;
    bool changed = false;
    // Files that went, and folders that can be read again.
    std::vector<std::string> gone;
    const std::set<std::string> now(found.files.begin(), found.files.end());
    const std::set<std::string> unreadableNow(found.unreadableFolders.begin(),
                                              found.unreadableFolders.end());
    for (std::size_t row = 0; row < report_.Size(); ++row) {
        const std::string& path = report_.Row(row).path;
        if (now.count(path) == 0 && unreadableNow.count(path) == 0)
            gone.push_back(path);
    }
    for (const std::string& path : gone)
        checks_.erase(path);
    changed |= report_.Remove(std::move(gone)) > 0;
    // New files and unreadable folders get rows.
    std::vector<std::string> fresh;
    for (const std::string& path : found.files)
        if (!report_.IndexOf(path))
            fresh.push_back(path);
    changed |= report_.Add(fresh) > 0;
    for (const std::string& folder : found.unreadableFolders) {
        if (!report_.IndexOf(folder)) {
            report_.Add({folder});
            changed = true;
        }
        report_.SetNotReadable(folder);
    }
    unreadable_ = std::move(found.unreadableFolders);
    for (const std::string& path : fresh)
        Submit(path);
    // Files saved since their check.
    for (const std::string& path : found.files) {
        const auto check = checks_.find(path);
        if (check == checks_.end())
            continue;
        if (core::CompareFileStamps(check->second.stamp, vantrel::platform::FileStampOf(Absolute(
                                                             path))) != core::FileChange::None) {
            checks_.erase(check);
            report_.Reset(path);
            Submit(path);
            changed = true;
        }
    }
    return changed;
}

void TFolderCheck::Submit(const std::string& relative) {
    if (stopped_) {
        // A stopped pool takes no more work; its workers have ended their checks or soon do.
        pool_ = MakePool();
        stopped_ = false;
    }
    pool_->Submit(relative, Job{relative, Absolute(relative)});
}

bool TFolderCheck::Busy() const {
    return !pool_->Idle();
}

void TFolderCheck::WaitForNews(std::chrono::milliseconds most) {
    std::unique_lock lock(newsMutex_);
    newsCame_.wait_for(lock, most, [this] { return news_; });
    news_ = false;
}

bool TFolderCheck::TakeFinished() {
    bool changed = false;
    std::vector<std::string> started;
    {
        const std::lock_guard lock(newsMutex_);
        started.swap(started_);
    }
    // A row that has meanwhile finished, or was stopped, keeps what it says.
    for (const std::string& path : started) {
        const auto row = report_.IndexOf(path);
        if (row && report_.Row(*row).state == core::FileState::Waiting)
            changed |= report_.SetRunning(path);
    }
    for (auto& finished : pool_->TakeFinished()) {
        changed = true;
        if (finished.NotRun())
            continue; // the folder check was stopped first: its row says so
        if (!finished.result) {
            core::FileOutcome failed;
            failed.summary = {texts::kSummaryCheckFailed, core::SummaryColour::Red};
            report_.SetDone(finished.key, failed);
            continue;
        }
        if (finished.result->stopped)
            continue; // ended by the stop: its row reads "not checked"
        report_.SetDone(finished.key, finished.result->outcome);
        checks_[finished.key] = std::move(*finished.result);
    }
    return changed;
}

void TFolderCheck::Stop() {
    pool_->Stop();
    stopped_ = true;
    report_.MarkUnfinishedNotChecked();
}

const TFileCheck* TFolderCheck::CheckOfRow(std::size_t row) const {
    if (row >= report_.Size())
        return nullptr;
    const auto found = checks_.find(report_.Row(row).path);
    return found == checks_.end() ? nullptr : &found->second;
}

std::string TFolderCheck::PathOfRow(std::size_t row) const {
    return row < report_.Size() ? Absolute(report_.Row(row).path) : std::string();
}

std::vector<std::string> TFolderCheck::Folders() const {
    const core::PathStyle& style = vantrel::platform::SystemPathStyle();
    std::set<std::string> folders{root_};
    for (std::size_t row = 0; row < report_.Size(); ++row) {
        std::string path = Absolute(report_.Row(row).path);
        // Every folder between the file and the root.
        while (true) {
            const std::size_t cut = path.find_last_of(style.separators);
            if (cut == std::string::npos || cut <= root_.size())
                break;
            path.resize(cut);
            if (!folders.insert(path).second)
                break;
        }
    }
    return {folders.begin(), folders.end()};
}

std::vector<std::string> TFolderCheck::Files() const {
    std::vector<std::string> files;
    files.reserve(report_.Size());
    for (std::size_t row = 0; row < report_.Size(); ++row)
        if (report_.Row(row).state != core::FileState::NotReadable)
            files.push_back(Absolute(report_.Row(row).path));
    return files;
}

std::string TFolderCheck::CellText(std::size_t row, std::size_t column) const {
    if (row >= report_.Size())
        return {};
    if (column != 0)
        return report_.SummaryText(row);
    // A file name may hold a line break or another control character: the row stays one line.
    return core::WithControlPictures(report_.Row(row).path);
}

TTextColour TFolderCheck::CellColour(std::size_t row, std::size_t column) const {
    if (row >= report_.Size() || column != 1 || report_.Row(row).state != core::FileState::Done)
        return TTextColour::Default;
    return ColourOfSummary(report_.Row(row).outcome.summary.colour);
}

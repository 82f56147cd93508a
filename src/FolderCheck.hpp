// A folder check: every Perl file under a folder checked as a single file is, as many at a time
// as the machine has processors, with the rows of the window's list and what each file's check
// found.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/check_plan.hpp"
#include "core/check_pool.hpp"
#include "core/file_stamp.hpp"
#include "core/folder_files.hpp"
#include "core/folder_report.hpp"
#include "core/perl_diagnostics.hpp"
#include "core/perl_messages.hpp"
#include "platform/forms.hpp"
#include "platform/process.hpp"

// What a folder check keeps of one file's check: what the result pane shows when its row is
// selected, and how it ran.
struct TFileCheck {
    vantrel::core::FileOutcome outcome;
    // The interpreter's messages as the pane shows them; a longer text is cut at
    // kKeptTextBytes (the row's summary still counts all of it).
    std::string text;
    std::vector<vantrel::core::PerlMessage> messages;
    vantrel::core::CheckPlan plan;
    vantrel::core::FileStamp stamp; // the file as it was when its check began
    bool stopped = false;           // the check was ended before the interpreter was
};

// How each file of a folder is checked: what a single check of it would take from the window.
struct TFileCheckSettings {
    vantrel::core::CheckRequest request; // all but the script's path
    const vantrel::core::DiagnosticCatalogue* catalogue = nullptr;
    vantrel::platform::ChildRunControl limits; // as a single check's: what the panes hold
};

// Runs the check of the file `path` (absolute) on the calling thread, as a single check runs,
// until it ends or `stopAsked` says so.
TFileCheck RunFileCheck(const std::string& path, const TFileCheckSettings& settings,
                        const vantrel::core::StopAsked& stopAsked);

// The folder check's state on the window's thread: the files, their rows, the checks under
// way and what finished ones found. The list shows its rows through TListSource.
class TFolderCheck : public TListSource {
public:
    // More than this of one file's messages is not kept for the pane.
    static constexpr std::size_t kKeptTextBytes = std::size_t{1} << 20;

    TFolderCheck(std::string root, TFileCheckSettings settings);
    ~TFolderCheck() override;
    TFolderCheck(const TFolderCheck&) = delete;
    TFolderCheck& operator=(const TFolderCheck&) = delete;

    const std::string& Root() const { return root_; }
    vantrel::core::FolderReport& Report() { return report_; }
    const vantrel::core::FolderReport& Report() const { return report_; }
    // Whether the folder itself could be read when it was last listed.
    bool RootReadable() const { return rootReadable_; }
    // Whether it held more files than are listed (core::kFolderFileLimit).
    bool Capped() const { return capped_; }

    // Lists the folder's files (again): new ones get rows and are checked, gone ones lose
    // theirs, and of the others those whose stamp changed since their check are checked again.
    // Returns whether any row changed.
    bool Scan();

    // Whether checks wait, run, or have finished without being taken.
    bool Busy() const;
    // Waits until a check finishes or `most` has passed.
    void WaitForNews(std::chrono::milliseconds most);
    // Takes what has finished into the rows; whether any changed.
    bool TakeFinished();
    // Starts no more checks and ends those under way; their rows read "not checked".
    void Stop();

    // What the check of the row's file found; null while it has none.
    const TFileCheck* CheckOfRow(std::size_t row) const;
    // The row's file, absolute.
    std::string PathOfRow(std::size_t row) const;
    // The folders and files to watch for saves, absolute.
    std::vector<std::string> Folders() const;
    std::vector<std::string> Files() const;

    std::size_t RowCount() const override { return report_.Size(); }
    std::string CellText(std::size_t row, std::size_t column) const override;
    TTextColour CellColour(std::size_t row, std::size_t column) const override;

private:
    struct Job {
        std::string relative; // the row's path
        std::string absolute; // the file the check is of
    };
    using Pool = vantrel::core::CheckPool<Job, TFileCheck>;
    void Submit(const std::string& relative);
    std::unique_ptr<Pool> MakePool();
    std::string Absolute(const std::string& relative) const;

    std::string root_;
    TFileCheckSettings settings_;
    vantrel::core::FolderReport report_;
    std::map<std::string, TFileCheck> checks_; // by relative path
    std::vector<std::string> unreadable_;      // folders that could not be read
    bool rootReadable_ = true;
    bool capped_ = false;

    std::mutex newsMutex_;
    std::condition_variable newsCame_;
    bool news_ = false;
    std::vector<std::string> started_; // rows whose checks began since the last take
    std::unique_ptr<Pool> pool_;
    bool stopped_ = false; // the pool was stopped: the next check needs a new one
};

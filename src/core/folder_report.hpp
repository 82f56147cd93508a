// The rows of a folder check as the window's list shows them: each file's path, where its
// check stands and what it found, in the order the user sorted them, with the texts of the
// progress, the totals and the copied report.
#pragma once

#include "core/check_summary.hpp"
#include "core/perl_messages.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core {

enum class FileState : std::uint8_t {
    Waiting,     // not checked yet, or saved again since
    Running,     // its check is under way
    Done,        // checked: the outcome says what came of it
    NotChecked,  // the folder check was stopped before its turn ended
    NotReadable, // the file could not be read
};

// How a checked file counts in the totals: with errors when it has any error or did not
// compile (anything but a "syntax OK" verdict, which includes perl not starting), else with
// warnings when it has any warning, else OK.
enum class FileVerdict : std::uint8_t { Ok, Warnings, Errors };

// What a row keeps of its file's check: the summary the single-file check shows and the
// counts behind it, not the messages' text.
struct FileOutcome {
    CheckSummary summary;
    std::uint32_t errors = 0;
    std::uint32_t warnings = 0;
    bool syntaxOk = false; // the output holds perl's "syntax OK"
    friend bool operator==(const FileOutcome&, const FileOutcome&) = default;
};

// The outcome of a check whose output SplitMessages took apart into `messages` and
// SummarizeCheck (or the runner, for a check that could not run) summed up as `summary`.
FileOutcome OutcomeOfCheck(const std::vector<PerlMessage>& messages, CheckSummary summary);

FileVerdict VerdictOf(const FileOutcome& outcome);

struct FolderRow {
    std::string path; // relative to the folder checked
    FileState state = FileState::Waiting;
    FileOutcome outcome; // for Done; empty otherwise
};

enum class FolderColumn : std::uint8_t { Path, Summary };

// The rows of one folder check, each path once.
//
// Order: by path (bytes, ascending) at first. SortBy or a click on a column's header sorts by
// that column, ascending; a second click on the same column reverses the order, the next
// reverses it back. The summary column's ascending order puts the worst first: errors (the
// most errors, then the most warnings, first), not readable, warnings (the most first), OK,
// not checked, running, waiting; rows alike in that go by path. Reversed is the exact reverse.
// Row indices are positions in the current order; changes are made by path, as the check
// pool and the file watch know files.
//
// Memory: a row holds its path, the summary's text and a few counts (some 100 bytes
// besides the path's own): 20,000 files take a few MiB.
//
// Keeping the order: a row whose state changes moves to its new place (two moves of an array
// of 4-byte row numbers); after adding, removing, stopping or sorting, the order by summary is
// sorted again once, when it is next read. Not for use from several threads at once, since
// reading may sort.
class FolderReport {
public:
    FolderReport() = default;
    // Every path a Waiting row; duplicates are kept once.
    explicit FolderReport(std::vector<std::string> paths);

    std::size_t Size() const { return rows_.size(); }
    // The row at `index` (< Size()) of the current order.
    const FolderRow& Row(std::size_t index) const;
    // The text of the row's summary column: the check's summary once Done, else "waiting",
    // "checking…", "not checked" or "not readable".
    std::string SummaryText(std::size_t index) const;
    // Where the row of `path` stands in the current order; nothing when there is none.
    std::optional<std::size_t> IndexOf(std::string_view path) const;

    // A row's new state; each returns false (and changes nothing) when no row has `path`.
    bool SetRunning(std::string_view path);
    bool SetDone(std::string_view path, FileOutcome outcome);
    bool SetNotReadable(std::string_view path);
    // Back to Waiting, its outcome dropped: the file was saved again.
    bool Reset(std::string_view path);
    // Every Waiting or Running row becomes NotChecked: the folder check was stopped.
    void MarkUnfinishedNotChecked();

    // New Waiting rows for those of `paths` that have none (files that appeared); how many
    // were added. Linear in the rows plus the paths' own sorting, also for many at once.
    std::size_t Add(std::vector<std::string> paths);
    // The rows of `paths` taken out (files deleted); how many there were.
    std::size_t Remove(std::vector<std::string> paths);

    void SortBy(FolderColumn column, bool descending);
    // A click on `column`'s header (see the order above).
    void ClickHeader(FolderColumn column);
    FolderColumn SortColumn() const { return column_; }
    bool SortDescending() const { return descending_; }

    // The next row after `from` in the current order whose file has errors or warnings
    // (Done and not OK), going on from the first row after the last (F8); `from` nothing
    // starts before the first row. Nothing when no row has any; the row `from` itself when it
    // is the only one.
    std::optional<std::size_t> NextWithMessages(std::optional<std::size_t> from) const;
    // The same backwards (Shift+F8); `from` nothing starts after the last row.
    std::optional<std::size_t> PreviousWithMessages(std::optional<std::size_t> from) const;

    // The totals for the summary label: "1,150 files: 1,121 OK, 19 with warnings, 10 with
    // errors", followed when there are any by ", 2 not readable", ", 3 not checked" and
    // ", 5 to check" (Waiting or Running). "0 files" alone for an empty folder.
    std::string TotalsText() const;
    // The progress while the check runs: "チェック中… 312 / 1,150", the rows finished (Done or
    // NotReadable) over all.
    std::string RunningText() const;
    // The report for the clipboard: "path\tsummary text\n" for each row, by path whatever
    // the current order.
    std::string ReportText() const;

private:
    std::optional<std::size_t> Find(std::string_view path) const;
    bool Change(std::string_view path, FileState state, FileOutcome outcome);
    bool SummaryBefore(std::uint32_t a, std::uint32_t b) const;
    std::size_t SummaryPlace(std::uint32_t row) const;
    std::size_t RowAt(std::size_t index) const;
    void SortIfNeeded() const;
    bool HasMessages(std::size_t index) const;
    std::optional<std::size_t> StepToMessages(std::optional<std::size_t> from, bool forward) const;

    std::vector<FolderRow> rows_; // always by path
    FolderColumn column_ = FolderColumn::Path;
    bool descending_ = false;
    // The positions in rows_ in the order by summary, while that is the order; sorted again
    // when read after a change that may have moved many rows.
    mutable std::vector<std::uint32_t> order_;
    mutable bool orderStale_ = false;
};

} // namespace vantrel::core

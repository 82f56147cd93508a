/*
 * Keeps the rows of a folder check in rows_, sorted by path, and lays the order by summary over
 * them as a list of row positions in order_. Lookups by path are binary searches in rows_; lookups
 * by index go through RowAt, which undoes a descending order and, for the summary column, first
 * sorts order_ if it is stale. State changes made by path pass through Change, which moves a
 * single entry of order_, while changes to many rows only set orderStale_. Code that touches rows_
 * must therefore keep order_ in step or mark it stale.
 */
#include "core/folder_report.hpp"
#include "core/pane_text.hpp"

#include "core/number_text.hpp"
#include "core/text_format.hpp"
#include "core/texts.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <tuple>

namespace vantrel::core {

namespace {

std::string RowText(const FolderRow& row) {
    switch (row.state) {
    case FileState::Waiting:
        return texts::kFolderRowWaiting;
    case FileState::Running:
        return texts::kFolderRowRunning;
    case FileState::Done:
        return row.outcome.summary.text;
    case FileState::NotChecked:
        return texts::kFolderRowNotChecked;
    case FileState::NotReadable:
        return texts::kFolderRowNotReadable;
    }
    return {};
}

// The groups of rows in the summary column's ascending order, worst first.
enum RowGroup : std::size_t {
    kErrors,
    kNotReadable,
    kWarnings,
    kOk,
    kNotChecked,
    kRunning,
    kWaiting,
    kGroupCount
};

// The enumerators' order is the sort order: SummaryBefore compares them as numbers, and TotalsText
// uses them as array indices. Done rows are split by their verdict, so a row's group depends on
// its outcome as well as its state.
RowGroup GroupOf(const FolderRow& row) {
    switch (row.state) {
    case FileState::Done:
        switch (VerdictOf(row.outcome)) {
        case FileVerdict::Errors:
            return kErrors;
        case FileVerdict::Warnings:
            return kWarnings;
        case FileVerdict::Ok:
            return kOk;
        }
        break;
    case FileState::NotReadable:
        return kNotReadable;
    case FileState::NotChecked:
        return kNotChecked;
    case FileState::Running:
        return kRunning;
    case FileState::Waiting:
        break;
    }
    return kWaiting;
}

std::string Count(std::size_t count, const char* format) {
    return FillPlaceholder(format, WithThousandsSeparators(count));
}

bool ByPath(const FolderRow& row, std::string_view path) {
    return row.path < path;
}

} // namespace

// Counts are taken from the messages, not from the summary. Other kinds are passed over, and an
// empty list leaves syntaxOk false, which VerdictOf counts as errors.
FileOutcome OutcomeOfCheck(const std::vector<PerlMessage>& messages, CheckSummary summary) {
    FileOutcome outcome;
    outcome.summary = std::move(summary);
    for (const PerlMessage& message : messages) {
        if (message.kind == MessageClass::Error)
            ++outcome.errors;
        else if (message.kind == MessageClass::Warning)
            ++outcome.warnings;
        else if (message.kind == MessageClass::VerdictOk)
            outcome.syntaxOk = true;
    }
    return outcome;
}

FileVerdict VerdictOf(const FileOutcome& outcome) {
    // Two warnings, no errors and no "syntax OK" still give Errors, so this test must come before
    // the one for warnings.
    if (outcome.errors > 0 || !outcome.syntaxOk)
        return FileVerdict::Errors;
    return outcome.warnings > 0 ? FileVerdict::Warnings : FileVerdict::Ok;
}

FolderReport::FolderReport(std::vector<std::string> paths) {
    Add(std::move(paths));
}

// The reference points into rows_, so a state change leaves it valid, but Add and Remove may not.
const FolderRow& FolderReport::Row(std::size_t index) const {
    return rows_[RowAt(index)];
}

std::string FolderReport::SummaryText(std::size_t index) const {
    return RowText(Row(index));
}

// The result is a position in rows_, which equals an index of the current order only when sorting
// by path, ascending; IndexOf does the conversion.
std::optional<std::size_t> FolderReport::Find(std::string_view path) const {
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), path, ByPath);
    if (found == rows_.end() || found->path != path)
        return std::nullopt;
    return static_cast<std::size_t>(found - rows_.begin());
}

std::optional<std::size_t> FolderReport::IndexOf(std::string_view path) const {
    const auto row = Find(path);
    if (!row)
        return std::nullopt;
    const std::size_t place =
        column_ == FolderColumn::Path ? *row : SummaryPlace(static_cast<std::uint32_t>(*row));
    // Mirrors the place the same way RowAt does, so the two undo each other: with 5 rows
    // descending, place 1 is index 3 and index 3 is place 1.
    return descending_ ? rows_.size() - 1 - place : place;
}

std::size_t FolderReport::RowAt(std::size_t index) const {
    const std::size_t place = descending_ ? rows_.size() - 1 - index : index;
    if (column_ == FolderColumn::Path)
        return place;
    SortIfNeeded();
    return order_[place];
}

bool FolderReport::SummaryBefore(std::uint32_t a, std::uint32_t b) const {
    // Within a group, the most errors and then the most warnings first (both 0 but for Done);
    // rows are stored by path, so their position breaks ties by path.
    const auto key = [&](std::uint32_t at) {
        const FolderRow& row = rows_[at];
        // The counts are widened before they are negated: as unsigned 32-bit numbers, -3 would be
        // 4294967293 and sort after 0. The position `at` makes every key distinct, which
        // SummaryPlace needs to hit exactly one place.
        return std::make_tuple(GroupOf(row), -std::int64_t{row.outcome.errors},
                               -std::int64_t{row.outcome.warnings}, at);
    };
    return key(a) < key(b);
}

// Where `row` stands in the order by summary (no two rows are alike in it).
std::size_t FolderReport::SummaryPlace(std::uint32_t row) const {
    SortIfNeeded();
    const auto at =
        std::lower_bound(order_.begin(), order_.end(), row,
                         [&](std::uint32_t a, std::uint32_t b) { return SummaryBefore(a, b); });
    // For a row that is not in order_ at the moment, this is the place to insert it; Change uses
    // it both ways.
    return static_cast<std::size_t>(at - order_.begin());
}

void FolderReport::SortIfNeeded() const {
    if (!orderStale_)
        return;
    // Refilled from scratch, since rows added or removed have shifted the positions that the old
    // entries stood for.
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), std::uint32_t{0});
    std::sort(order_.begin(), order_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return SummaryBefore(a, b); });
    orderStale_ = false;
}

bool FolderReport::Change(std::string_view path, FileState state, FileOutcome outcome) {
    const auto found = Find(path);
    if (!found)
        return false;
    const auto row = static_cast<std::uint32_t>(*found);
    // In the order by summary the row moves from its old place to its new one.
    const bool moves = column_ == FolderColumn::Summary && !orderStale_;
    // The old place must be found before the state changes, because the binary search compares the
    // row by its current state and outcome. Example: with order_ {0, 1, 2}, all Waiting, row 2
    // becoming Done with an error is erased, leaving {0, 1}, and is then inserted at 0, giving {2,
    // 0, 1}.
    if (moves)
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(SummaryPlace(row)));
    rows_[row].state = state;
    rows_[row].outcome = std::move(outcome);
    if (moves)
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(SummaryPlace(row)), row);
    return true;
}

// The empty outcome replaces that of an earlier check, so counts from it cannot affect the sorting
// while the row is Running.
bool FolderReport::SetRunning(std::string_view path) {
    return Change(path, FileState::Running, {});
}

bool FolderReport::SetDone(std::string_view path, FileOutcome outcome) {
    return Change(path, FileState::Done, std::move(outcome));
}

bool FolderReport::SetNotReadable(std::string_view path) {
    return Change(path, FileState::NotReadable, {});
}

bool FolderReport::Reset(std::string_view path) {
    return Change(path, FileState::Waiting, {});
}

void FolderReport::MarkUnfinishedNotChecked() {
    for (FolderRow& row : rows_) {
        // Only the state needs changing: rows in these two states already hold an empty outcome,
        // from Add or Change.
        if (row.state == FileState::Waiting || row.state == FileState::Running)
            row.state = FileState::NotChecked;
    }
    orderStale_ = true;
}

std::size_t FolderReport::Add(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // Both sorted: one walk through the rows finds the paths they already hold.
    std::vector<FolderRow> added;
    auto existing = rows_.cbegin();
    for (std::string& path : paths) {
        // The search goes on from the last hit, as both sides ascend. With rows a, c and paths b,
        // c, d: b stops at c and is added, c is found, d reaches the end and is added.
        existing = std::lower_bound(existing, rows_.cend(), path, ByPath);
        if (existing == rows_.cend() || existing->path != path)
            added.push_back({std::move(path), FileState::Waiting, {}});
    }
    // The old size, not an iterator, marks where the new rows begin, because the insertion may
    // reallocate rows_.
    const std::size_t before = rows_.size();
    rows_.insert(rows_.end(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    // Both halves are sorted by path and share none, so merging them restores the order that
    // Find's binary search needs.
    std::inplace_merge(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(before),
                       rows_.end(),
                       [](const FolderRow& a, const FolderRow& b) { return a.path < b.path; });
    if (rows_.size() != before)
        orderStale_ = true;
    return rows_.size() - before;
}

std::size_t FolderReport::Remove(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    auto gone = paths.cbegin();
    const auto kept = std::remove_if(rows_.begin(), rows_.end(), [&](const FolderRow& row) {
        // Captured by reference, `gone` only moves forward as the rows ascend. It stays on a
        // match, so a path given twice does no harm: the next row's search steps over the copy.
        gone = std::lower_bound(gone, paths.cend(), row.path);
        return gone != paths.cend() && *gone == row.path;
    });
    const auto removed = static_cast<std::size_t>(rows_.end() - kept);
    rows_.erase(kept, rows_.end());
    if (removed > 0)
        orderStale_ = true;
    return removed;
}

void FolderReport::SortBy(FolderColumn column, bool descending) {
    column_ = column;
    descending_ = descending;
    // Needed even when only the direction changes or the column stays the same: while sorting by
    // path, Change does not maintain order_, so whatever it holds may be out of date.
    orderStale_ = true;
}

void FolderReport::ClickHeader(FolderColumn column) {
    // The direction is worked out from the old column_ before SortBy overwrites it; another column
    // starts ascending.
    SortBy(column, column == column_ ? !descending_ : false);
}

bool FolderReport::HasMessages(std::size_t index) const {
    const RowGroup group = GroupOf(Row(index));
    // kErrors includes a Done row with no counted errors that lacks "syntax OK", so stepping stops
    // there too.
    return group == kErrors || group == kWarnings;
}

std::optional<std::size_t> FolderReport::StepToMessages(std::optional<std::size_t> from,
                                                        bool forward) const {
    const std::size_t size = rows_.size();
    if (size == 0)
        return std::nullopt;
    // Without `from`, the walk starts from just before the first row or just after the last.
    std::size_t index = from ? *from : forward ? size - 1 : 0;
    for (std::size_t step = 0; step < size; ++step) {
        // Adding size before subtracting keeps the unsigned index from wrapping below 0: with 4
        // rows, going back from 0 gives 3. After size steps the walk is back at its start, so that
        // row is tried last.
        index = forward ? (index + 1) % size : (index + size - 1) % size;
        if (HasMessages(index))
            return index;
    }
    return std::nullopt;
}

std::optional<std::size_t> FolderReport::NextWithMessages(std::optional<std::size_t> from) const {
    return StepToMessages(from, true);
}

std::optional<std::size_t>
FolderReport::PreviousWithMessages(std::optional<std::size_t> from) const {
    return StepToMessages(from, false);
}

std::string FolderReport::TotalsText() const {
    std::array<std::size_t, kGroupCount> counts{};
    for (const FolderRow& row : rows_)
        ++counts[GroupOf(row)];
    std::string text = rows_.size() == 1 ? std::string(texts::kFolderOneFile)
                                         : Count(rows_.size(), texts::kFolderFilesFormat);
    if (rows_.empty())
        return text;
    text += texts::kFolderTotalsSeparator;
    text += Count(counts[kOk], texts::kFolderOkFormat);
    text += texts::kSummarySeparator;
    text += Count(counts[kWarnings], texts::kFolderWithWarningsFormat);
    text += texts::kSummarySeparator;
    text += Count(counts[kErrors], texts::kFolderWithErrorsFormat);
    // The rest only when there are any.
    const std::pair<std::size_t, const char*> extras[] = {
        {counts[kNotReadable], texts::kFolderNotReadableFormat},
        {counts[kNotChecked], texts::kFolderNotCheckedFormat},
        {counts[kRunning] + counts[kWaiting], texts::kFolderToCheckFormat}};
    // Running and Waiting rows share one figure, so the numbers shown still add up to all rows.
    for (const auto& [count, format] : extras) {
        if (count > 0) {
            text += texts::kSummarySeparator;
            text += Count(count, format);
        }
    }
    return text;
}

std::string FolderReport::RunningText() const {
    const auto finished = std::count_if(rows_.begin(), rows_.end(), [](const FolderRow& row) {
        return row.state == FileState::Done || row.state == FileState::NotReadable;
    });
    // The format is filled twice: the inner call puts in the finished rows, the outer one the
    // total. NotChecked rows do not count as finished.
    return FillPlaceholder(Count(static_cast<std::size_t>(finished), texts::kFolderRunningFormat),
                           WithThousandsSeparators(rows_.size()));
}

std::string FolderReport::ReportText() const {
    std::string text;
    // Walks rows_ directly, which gives the order by path without touching order_.
    for (const FolderRow& row : rows_) {
        // One line per file, whatever its name holds.
        text += WithControlPictures(row.path);
        text += '\t';
        text += RowText(row);
        text += '\n';
    }
    return text;
}

} // namespace vantrel::core

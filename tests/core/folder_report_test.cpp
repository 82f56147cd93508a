/*
 * Exercises the per-file results of a folder-wide Perl syntax check: how one check becomes an
 * outcome and a verdict, and how a report holds, sorts, counts and words those outcomes. The first
 * two tests turn messages into outcomes; the rest feed ready-made outcomes into a report by path
 * and read it back by row index. An index holds only for the order shown at that moment, since
 * sorting, adding, removing or a new result can move rows. Each test builds its own reports, so
 * the tests share nothing but constants and helpers.
 */
#include "core/folder_report.hpp"

#include "perl_outputs.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

// The counts and the text are passed separately and nothing here ties them together, so a new
// constant must keep them in step by hand. The colour stays None because rows are placed and
// counted from the numbers and syntaxOk.
FileOutcome Checked(std::uint32_t errors, std::uint32_t warnings, bool syntaxOk, const char* text) {
    return {{text, SummaryColour::None}, errors, warnings, syntaxOk};
}

const FileOutcome kOk = Checked(0, 0, true, "syntax OK");
const FileOutcome kTwoWarnings = Checked(0, 2, true, "syntax OK, 2 warnings");
const FileOutcome kOneWarning = Checked(0, 1, true, "syntax OK, 1 warning");
const FileOutcome kOneError = Checked(1, 0, false, "1 error");
const FileOutcome kThreeErrors = Checked(3, 1, false, "3 errors, 1 warning");
// Both counts are zero, as in kOk; only syntaxOk being false puts this outcome among the errors.
const FileOutcome kNotStarted = Checked(0, 0, false, "perl could not be started");

// "f0.pl", "f1.pl"... (appended piece by piece: mingw's GCC 12 at -O3 warns, wrongly, of an
// overlapping copy in "f" + std::to_string(i)).
std::vector<std::string> NumberedPaths(int count) {
    // The vector is in number order, which differs from text order: as text, f10.pl comes before
    // f2.pl. Callers use it to pick paths and not to predict row positions.
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string path = "f";
        path += std::to_string(i);
        path += ".pl";
        paths.push_back(std::move(path));
    }
    return paths;
}

// The paths of the rows in the report's current order.
std::vector<std::string> Shown(const FolderReport& report) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < report.Size(); ++i)
        paths.push_back(report.Row(i).path);
    return paths;
}

// Every row found again where the order shows it.
void ExpectIndicesAgree(const FolderReport& report) {
    // A report stores its order and must also find a path within it; this checks that the two
    // directions are inverses. EXPECT rather than ASSERT lets the loop go on, so one failure still
    // shows every row that disagrees.
    for (std::size_t i = 0; i < report.Size(); ++i)
        EXPECT_EQ(report.IndexOf(report.Row(i).path), i) << report.Row(i).path;
}

// One row of each kind, added in no order.
FolderReport EveryKind() {
    FolderReport report({"ok.pl", "warn2.pl", "err1.pl", "wait.pl", "run.pl", "stop.pl",
                         "unread.pl", "err3.pl", "warn1.pl", "nostart.pl", "ok2.pl"});
    report.SetDone("ok.pl", kOk);
    report.SetDone("ok2.pl", kOk);
    report.SetDone("warn2.pl", kTwoWarnings);
    report.SetDone("warn1.pl", kOneWarning);
    report.SetDone("err1.pl", kOneError);
    report.SetDone("err3.pl", kThreeErrors);
    report.SetDone("nostart.pl", kNotStarted);
    report.SetRunning("run.pl");
    report.SetNotReadable("unread.pl");
    report.SetRunning("stop.pl");
    // This turns running rows into "not checked", run.pl as well as stop.pl. The two calls after
    // it put run.pl back to running and wait.pl to waiting, which leaves stop.pl as the one row
    // not checked. Moving them above this call would lose those states.
    report.MarkUnfinishedNotChecked();
    report.SetRunning("run.pl");
    report.Reset("wait.pl");
    return report;
}

TEST(FolderReport, VerdictOfRealChecks) {
    for (const testing::RealOutput& output : testing::kRealOutputs) {
        SCOPED_TRACE(output.name);
        // The same path goes into the output and into SplitMessages, so that the messages name the
        // script being checked.
        const char* path = testing::kScriptPaths[0];
        const auto messages =
            SplitMessages(testing::WithScriptPath(output.output, path), nullptr, path);
        const CheckSummary summary = SummarizeCheck(messages, false);
        const FileOutcome outcome = OutcomeOfCheck(messages, summary);
        EXPECT_EQ(outcome.summary, summary);
        // The totals agree with the colour the single-file check shows.
        const FileVerdict expected = summary.colour == SummaryColour::Green ? FileVerdict::Ok
                                     : summary.colour == SummaryColour::Amber
                                         ? FileVerdict::Warnings
                                         : FileVerdict::Errors;
        // Any colour other than green or amber expects Errors, so a summary with no colour may not
        // pass as a good file.
        EXPECT_EQ(VerdictOf(outcome), expected);
    }
}

TEST(FolderReport, VerdictOfCounts) {
    struct Case {
        std::vector<MessageClass> kinds;
        std::uint32_t errors, warnings;
        FileVerdict verdict;
    };
    using enum MessageClass;
    // A verdict of OK needs a VerdictOk message, not just an absence of errors: a lone warning, or
    // no messages at all, gives Errors with an error count of zero. Kinds such as Other add to
    // neither count.
    const Case cases[] = {
        {{VerdictOk}, 0, 0, FileVerdict::Ok},
        {{Other, VerdictOk}, 0, 0, FileVerdict::Ok}, // the program's own notice
        {{Warning, Warning, VerdictOk}, 0, 2, FileVerdict::Warnings},
        {{Error, Warning, VerdictFailed}, 1, 1, FileVerdict::Errors},
        {{VerdictFailed}, 0, 0, FileVerdict::Errors}, // compilation failed
        {{Warning}, 0, 1, FileVerdict::Errors},       // no verdict at all
        {{}, 0, 0, FileVerdict::Errors},              // perl could not be started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.size());
        std::vector<PerlMessage> messages;
        // Only the kind matters to the expectations; the other two values just fill the message.
        for (const MessageClass kind : c.kinds)
            messages.push_back({messages.size(), 1, kind});
        // The summary is red in every case, even those expecting Ok or Warnings, which shows that
        // the verdict comes from the messages and not from the colour.
        const FileOutcome outcome = OutcomeOfCheck(messages, {"x", SummaryColour::Red});
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(outcome.warnings, c.warnings);
        EXPECT_EQ(VerdictOf(outcome), c.verdict);
    }
}

TEST(FolderReport, TextsOfRowsTotalsAndReport) {
    FolderReport report = EveryKind();
    report.SortBy(FolderColumn::Summary, true); // the report is by path whatever the order
    EXPECT_EQ(report.ReportText(), "err1.pl\t1 error\n"
                                   "err3.pl\t3 errors, 1 warning\n"
                                   "nostart.pl\tperl could not be started\n"
                                   "ok.pl\tsyntax OK\n"
                                   "ok2.pl\tsyntax OK\n"
                                   "run.pl\tchecking…\n"
                                   "stop.pl\tnot checked\n"
                                   "unread.pl\tnot readable\n"
                                   "wait.pl\twaiting\n"
                                   "warn1.pl\tsyntax OK, 1 warning\n"
                                   "warn2.pl\tsyntax OK, 2 warnings\n");
    // SummaryText goes by the order shown, here descending by summary, while the report text is by
    // path. Each line is therefore searched for instead of compared by position.
    for (std::size_t i = 0; i < report.Size(); ++i) {
        const std::string line = report.Row(i).path + "\t" + report.SummaryText(i) + "\n";
        EXPECT_NE(report.ReportText().find(line), std::string::npos) << line;
    }
    // The groups add up to the total: 2 + 2 + 3 + 1 + 1 + 2 = 11. The three with errors include
    // nostart.pl, and the two to check are run.pl and wait.pl.
    EXPECT_EQ(report.TotalsText(), "11 files: 2 OK, 2 with warnings, 3 with errors, "
                                   "1 not readable, 1 not checked, 2 to check");
    // Eight are finished: the seven rows with an outcome and unread.pl. A row marked not checked
    // does not count as progress, so stop.pl is left out along with run.pl and wait.pl.
    EXPECT_EQ(report.RunningText(), "チェック中… 8 / 11");

    EXPECT_EQ(FolderReport().TotalsText(), "0 files");
    EXPECT_EQ(FolderReport().RunningText(), "チェック中… 0 / 0");
    EXPECT_EQ(FolderReport().ReportText(), "");
    // A name with a line break is still one line of the report.
    EXPECT_EQ(FolderReport({"a\nb.pl"}).ReportText(), "a\u240Ab.pl\twaiting\n");
    FolderReport one({"a.pl"});
    one.SetDone("a.pl", kOk);
    // One file takes the singular. The OK, warnings and errors groups appear even at zero, whereas
    // the other groups are left out when empty.
    EXPECT_EQ(one.TotalsText(), "1 file: 1 OK, 0 with warnings, 0 with errors");

    // Large enough for thousands separators in the total and in a group: indices 0 to 1120 are OK
    // (1,121), 1121 to 1139 have a warning (19) and 1140 to 1149 an error (10).
    const std::vector<std::string> paths = NumberedPaths(1150);
    FolderReport large(paths);
    for (int i = 0; i < 1150; ++i) {
        const std::string& path = paths[static_cast<std::size_t>(i)];
        if (i < 1121)
            large.SetDone(path, kOk);
        else if (i < 1140)
            large.SetDone(path, kOneWarning);
        else if (i < 1150)
            large.SetDone(path, kOneError);
    }
    EXPECT_EQ(large.TotalsText(), "1,150 files: 1,121 OK, 19 with warnings, 10 with errors");
    EXPECT_EQ(large.RunningText(), "チェック中… 1,150 / 1,150");
    // Resetting a finished row takes it back out of the progress count, so the number can go down.
    large.Reset(paths[0]);
    EXPECT_EQ(large.RunningText(), "チェック中… 1,149 / 1,150");
}

TEST(FolderReport, SortsByAColumnAndReversesOnASecondClick) {
    FolderReport report = EveryKind();
    const std::vector<std::string> byPath = {"err1.pl", "err3.pl",  "nostart.pl", "ok.pl",
                                             "ok2.pl",  "run.pl",   "stop.pl",    "unread.pl",
                                             "wait.pl", "warn1.pl", "warn2.pl"};
    // Ascending by summary means worst first: more errors before fewer, then unreadable, then more
    // warnings before fewer, then OK, and the unfinished rows last. Equal rows fall back to the
    // path, as ok.pl before ok2.pl.
    const std::vector<std::string> bySummary = {"err3.pl",  "err1.pl",  "nostart.pl", "unread.pl",
                                                "warn2.pl", "warn1.pl", "ok.pl",      "ok2.pl",
                                                "stop.pl",  "run.pl",   "wait.pl"};
    // Descending is the exact reverse, ties included, so ok2.pl then comes before ok.pl. The
    // parameter is a copy, which leaves the ascending list intact for later steps.
    const auto reversed = [](std::vector<std::string> paths) {
        std::reverse(paths.begin(), paths.end());
        return paths;
    };
    EXPECT_EQ(Shown(report), byPath);
    struct Step {
        FolderColumn click;
        std::vector<std::string> shown;
        bool descending;
    };
    // The steps build on each other and cannot be reordered freely. A new report is already
    // ascending by path, which is why the first click on Path gives descending.
    const Step steps[] = {
        {FolderColumn::Path, reversed(byPath), true},
        {FolderColumn::Path, byPath, false},
        {FolderColumn::Summary, bySummary, false},
        {FolderColumn::Summary, reversed(bySummary), true},
        {FolderColumn::Path, byPath, false}, // another column starts ascending
        {FolderColumn::Path, reversed(byPath), true},
        {FolderColumn::Summary, bySummary, false},
    };
    for (const Step& step : steps) {
        report.ClickHeader(step.click);
        EXPECT_EQ(report.SortColumn(), step.click);
        EXPECT_EQ(report.SortDescending(), step.descending);
        EXPECT_EQ(Shown(report), step.shown);
        ExpectIndicesAgree(report);
    }
    EXPECT_EQ(report.IndexOf("none.pl"), std::nullopt);
}

// Results arriving, files saved, added and removed while the list is sorted by summary: the
// order kept up row by row is the one a fresh sort gives.
TEST(FolderReport, OrderBySummaryKeptUpThroughChanges) {
    const std::vector<std::string> paths = NumberedPaths(300);
    FolderReport report(paths);
    report.SortBy(FolderColumn::Summary, true);
    const FileOutcome outcomes[] = {kOk, kTwoWarnings, kOneWarning, kOneError, kThreeErrors};
    // The fixed seed repeats the same sequence of changes on every run, so a reported change
    // number can be reproduced.
    std::mt19937 random(7);
    for (int change = 0; change < 1000; ++change) {
        const std::string& path = paths[random() % paths.size()];
        // Five values pick one rare change each and the other eleven of sixteen deliver a result.
        // Paths are drawn from the full list even after removal, so changes also hit rows that are
        // gone and Add also meets rows that exist.
        switch (random() % 16) {
        case 0:
            report.SetRunning(path);
            break;
        case 1:
            report.Reset(path);
            break;
        case 2:
            report.SetNotReadable(path);
            break;
        case 3:
            report.Remove({path});
            break;
        case 4:
            report.Add({path});
            break;
        default:
            report.SetDone(path, outcomes[random() % std::size(outcomes)]);
        }
        FolderReport fresh = report;
        // Sorting by path first makes the summary sort start from an order other than the one
        // under test; the copy would otherwise already be sorted as asked.
        fresh.SortBy(FolderColumn::Path, false);
        fresh.SortBy(FolderColumn::Summary, true);
        // ASSERT stops at the first difference, since every later change would build on an order
        // that is already wrong.
        ASSERT_EQ(Shown(report), Shown(fresh)) << "after change " << change;
        ExpectIndicesAgree(report);
    }
}

TEST(FolderReport, AddRemoveAndReset) {
    FolderReport report({"b.pl", "a.pl", "b.pl"});
    EXPECT_EQ(Shown(report), (std::vector<std::string>{"a.pl", "b.pl"}));
    report.SetDone("a.pl", kOneError);

    // The result counts rows really added: c.pl once despite being given twice, and 0.pl, but not
    // a.pl, which is already there.
    EXPECT_EQ(report.Add({"c.pl", "a.pl", "0.pl", "c.pl"}), 2u);
    EXPECT_EQ(Shown(report), (std::vector<std::string>{"0.pl", "a.pl", "b.pl", "c.pl"}));
    EXPECT_EQ(report.Row(1).outcome, kOneError); // an existing row keeps its result
    EXPECT_EQ(report.Row(0).state, FileState::Waiting);

    // Paths without a row are skipped and not counted, so three names give 2.
    EXPECT_EQ(report.Remove({"b.pl", "none.pl", "0.pl"}), 2u);
    EXPECT_EQ(Shown(report), (std::vector<std::string>{"a.pl", "c.pl"}));
    // A result may arrive for a file that has since been removed; it is refused with false.
    EXPECT_FALSE(report.SetDone("b.pl", kOk));
    EXPECT_FALSE(report.Reset("none.pl"));

    EXPECT_TRUE(report.Reset("a.pl"));
    EXPECT_EQ(report.Row(0).state, FileState::Waiting);
    EXPECT_EQ(report.Row(0).outcome, FileOutcome{});
    EXPECT_EQ(report.SummaryText(0), "waiting");
}

TEST(FolderReport, NextAndPreviousRowWithMessagesWrapAround) {
    // By path: 0 a.pl OK, 1 b.pl warnings, 2 c.pl waiting, 3 d.pl errors, 4 e.pl not readable.
    FolderReport report({"a.pl", "b.pl", "c.pl", "d.pl", "e.pl"});
    report.SetDone("a.pl", kOk);
    report.SetDone("b.pl", kOneWarning);
    report.SetDone("d.pl", kNotStarted);
    report.SetNotReadable("e.pl");
    struct Case {
        std::optional<std::size_t> from, next, previous;
    };
    // A search leaves out the starting row until it has gone round. From 1, next skips waiting row
    // 2 and finds 3, while previous passes 0 and 4 and also finds 3. Without a start, next begins
    // at the top and previous at the bottom. Row 3 counts despite its zero counts, and unreadable
    // row 4 does not.
    const Case cases[] = {
        {std::nullopt, 1, 3}, {0, 1, 3}, {1, 3, 3}, {2, 3, 1}, {3, 1, 1}, {4, 1, 3},
    };
    for (const Case& c : cases) {
        // 99 stands for no starting row in the trace, well clear of the real indices 0 to 4.
        SCOPED_TRACE(c.from.value_or(99));
        EXPECT_EQ(report.NextWithMessages(c.from), c.next);
        EXPECT_EQ(report.PreviousWithMessages(c.from), c.previous);
    }

    // In the order shown: by summary, d.pl (errors) comes first, then b.pl.
    report.SortBy(FolderColumn::Summary, false);
    EXPECT_EQ(report.NextWithMessages(std::nullopt), report.IndexOf("d.pl"));
    EXPECT_EQ(report.NextWithMessages(report.IndexOf("d.pl")), report.IndexOf("b.pl"));

    report.Reset("d.pl"); // the only one left: found again from itself
    EXPECT_EQ(report.NextWithMessages(report.IndexOf("b.pl")), report.IndexOf("b.pl"));
    EXPECT_EQ(report.PreviousWithMessages(report.IndexOf("b.pl")), report.IndexOf("b.pl"));
    report.Reset("b.pl");
    // With no row left that has messages, the search ends after one round with no result, even
    // though a.pl is still there with an OK.
    EXPECT_EQ(report.NextWithMessages(0), std::nullopt);
    EXPECT_EQ(FolderReport().NextWithMessages(std::nullopt), std::nullopt);
    EXPECT_EQ(FolderReport().PreviousWithMessages(std::nullopt), std::nullopt);
}

} // namespace
} // namespace vantrel::core

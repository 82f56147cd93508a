// The window's folder check: every Perl file under a folder checked at once, listed with its
// verdict above the result pane, and kept checked as its files are saved.
#include "CheckRunning.hpp"
#include "Colours.hpp"
#include "FolderCheck.hpp"
#include "InterpreterCatalogue.hpp"
#include "Unit1.hpp"
#include "core/folder_report.hpp"
#include "core/number_text.hpp"
#include "core/text_format.hpp"
#include "core/texts.hpp"
#include "platform/clipboard.hpp"
#include "platform/file_watch.hpp"
#include "platform/folder_watch.hpp"
#include "platform/paths.hpp"
#include "platform/project_files.hpp"

#include <chrono>
#include <string>

namespace core = vantrel::core;
namespace texts = vantrel::texts;

namespace {
// How long the window's thread waits for a finished check before it looks after the window.
constexpr std::chrono::milliseconds kFolderWaitSlice{20};
} // namespace

// Needs at least one candidate. Each request for an architecture name goes to the interpreter
// itself, so the search stops at the first that gives a non-empty one.
TFileCheckSettings TForm1::FolderSettings() {
    TFileCheckSettings settings;
    // The interpreter the settings name, else the first of the usual ones that answers.
    const std::vector<std::string> candidates = InterpreterCandidates();
    // Fallback when none answers: the first candidate stays chosen and `archname` ends empty. With
    // two candidates where only the second answers, both `interpreter` and `archname` come from
    // the second.
    std::string interpreter = candidates.front();
    std::string archname;
    for (const std::string& candidate : candidates) {
        archname = InterpreterArchname(candidate);
        if (!archname.empty()) {
            interpreter = candidate;
            break;
        }
    }
    settings.request = RequestFor(interpreter);
    // Asked here, once: the checks on other threads only use what this one found.
    settings.request.archname = archname;
    // An empty std::function throws when called, hence the test. The catalogue may therefore be
    // null.
    settings.catalogue = CatalogueSource ? CatalogueSource(interpreter) : nullptr;
    settings.limits = CheckLimits();
    return settings;
}

void TForm1::CheckFolder(const std::string& Folder) {
    if (Checking())
        return;
    // The list holds a raw pointer to the old folder check, so that pointer has to go before
    // `FFolder` is replaced below.
    LeaveFolderMode();
    FWatch->Stop();
    std::string root = vantrel::platform::AbsolutePath(Folder);
    const auto& separators = vantrel::platform::SystemPathStyle().separators;
    // Trailing separators are dropped, so "/work/lib//" becomes "/work/lib". A single character
    // such as "/" stays, and so does a path that is its own parent folder, because its separator
    // is part of the root's name.
    while (root.size() > 1 && separators.find(root.back()) != std::string_view::npos &&
           root != vantrel::platform::FolderOfPath(root))
        root.pop_back();
    // The settings are gathered once for the whole folder check. FolderSaved scans again through
    // this same object and does not gather them anew.
    FFolder = std::make_unique<TFolderCheck>(root, FolderSettings());
    FLastCheck = {};
    FLastCheck.path = root;
    Memo3->SetText("");
    FFolder->Scan();
    FileList->Source = FFolder.get();
    FileList->Visible = true;
    FileList->UpdateLook();
    FileList->RowsChanged();
    // Returns before RunFolderChecks, so no child starts, no folder watch begins and the window's
    // state is left as it was.
    if (!FFolder->RootReadable()) {
        Memo3->SetText(texts::kFolderNotReadableMessage);
        StatusLabel->SetText(texts::kSummaryFolderNotReadable);
        StatusLabel->FontColour = TTextColour::Red;
        StatusLabel->UpdateLook();
        return;
    }
    // The notice stays in the result pane until FileListSelect puts a file's messages in its
    // place.
    if (FFolder->Capped())
        Memo3->SetText(vantrel::core::FillPlaceholder(
            texts::kFolderCappedFormat, vantrel::core::WithThousandsSeparators(
                                            static_cast<std::uint64_t>(core::kFolderFileLimit))));
    RunFolderChecks();
}

// Needs `FFolder` set and scanned. It returns only when the pool is idle, yet handlers run
// meanwhile through ProcessMessages, which is why CheckFolder and Button5Click turn away while
// Checking() holds.
void TForm1::RunFolderChecks() {
    {
        // The enclosing block destroys `running` before the summary is shown and EndCheck runs.
        TCheckRunning running(*this);
        running.Show(FFolder->Report().RunningText());
        bool stopped = false;
        while (FFolder->Busy()) {
            // `FState` is changed by handlers run from ProcessMessages below. `stopped` makes the
            // pool's Stop a single call, and the loop then goes on until Busy() is false instead
            // of leaving children behind.
            if (!stopped &&
                (FState == TCheckState::StopAsked || FState == TCheckState::CloseAsked)) {
                stopped = true;
                FFolder->Stop();
            }
            FFolder->WaitForNews(kFolderWaitSlice);
            if (FFolder->TakeFinished()) {
                const int selected = FileList->Selected();
                RefreshFileList(selected >= 0 ? FFolder->Report().Row(selected).path
                                              : std::string());
            }
            running.Show(FFolder->Report().RunningText());
            Application->ProcessMessages();
        }
        // Files that the stop kept from finishing get their own state, which also keeps the
        // summary from turning green.
        if (stopped) {
            FFolder->Report().MarkUnfinishedNotChecked();
            FileList->RowsChanged();
        }
    }
    ShowFolderSummary();
    if (RecheckOnSaveBox->Checked)
        FFolderWatch->Watch(FFolder->Root(), FFolder->Folders(), FFolder->Files());
    // Last, because a close or a save that came meanwhile is carried out here.
    EndCheck();
}

void TForm1::FolderSaved() {
    if (!FFolder || !RecheckOnSaveBox->Checked)
        return;
    // The selection is remembered by path, since a scan can add or remove files and so shift row
    // numbers.
    const int selected = FileList->Selected();
    const std::string selectedPath =
        selected >= 0 ? FFolder->Report().Row(selected).path : std::string();
    // A false result means there is nothing to check again, and the list and summary stay as they
    // are.
    if (!FFolder->Scan())
        return;
    RefreshFileList(selectedPath);
    RunFolderChecks();
}

void TForm1::LeaveFolderMode() {
    if (!FFolder)
        return;
    FFolderWatch->Stop();
    // The list must let go of the folder check before `FFolder.reset()` destroys it.
    FileList->Source = nullptr;
    FileList->Visible = false;
    FileList->UpdateLook();
    FileList->RowsChanged();
    FFolder.reset();
}

void TForm1::ShowFolderSummary() {
    const core::FolderReport& report = FFolder->Report();
    // Red with any file in error, amber with any warning, green when every file is OK.
    bool errors = false, warnings = false, allOk = report.Size() > 0;
    for (std::size_t row = 0; row < report.Size(); ++row) {
        const core::FolderRow& line = report.Row(row);
        // A file without a finished check rules out green, but only an unreadable one counts as an
        // error.
        if (line.state != core::FileState::Done) {
            allOk = false;
            errors |= line.state == core::FileState::NotReadable;
            continue;
        }
        const core::FileVerdict verdict = core::VerdictOf(line.outcome);
        errors |= verdict == core::FileVerdict::Errors;
        warnings |= verdict == core::FileVerdict::Warnings;
        allOk &= verdict == core::FileVerdict::Ok;
    }
    StatusLabel->SetText(report.TotalsText());
    // The worst finding wins: one OK file, one with warnings and one not checked give amber; one
    // OK and one not checked give the default colour.
    StatusLabel->FontColour = errors     ? TTextColour::Red
                              : warnings ? TTextColour::Amber
                              : allOk    ? TTextColour::Green
                                         : TTextColour::Default;
    StatusLabel->Hint = report.TotalsText() + "\n" + FFolder->Root();
    StatusLabel->UpdateLook();
}

void TForm1::RefreshFileList(const std::string& selectedPath) {
    FileList->RowsChanged();
    if (selectedPath.empty() || !FFolder)
        return;
    // No row is found when the file has left the report; the selection is then not touched.
    const auto row = FFolder->Report().IndexOf(selectedPath);
    if (row && static_cast<int>(*row) != FileList->Selected())
        FileList->SelectRow(static_cast<int>(*row));
}

// Without a row, the selection stays where it is.
void TForm1::SelectFileRow(std::optional<std::size_t> row) {
    if (row)
        FileList->SelectRow(static_cast<int>(*row));
}

void TForm1::FileListSelect(TObject* /*Sender*/) {
    const int row = FileList->Selected();
    if (!FFolder || row < 0)
        return;
    const TFileCheck* check = FFolder->CheckOfRow(static_cast<std::size_t>(row));
    // What the result pane shows, and what opening a message and copying the command line
    // go by: the selected file's check.
    FLastCheck = {};
    FLastCheck.path = FFolder->PathOfRow(static_cast<std::size_t>(row));
    // A file with no check to show yet leaves the plan empty, so PathAsRun falls back to the path
    // set above.
    if (check == nullptr) {
        Memo3->SetText("");
        return;
    }
    FLastCheck.plan = check->plan;
    FLastCheck.messages = check->messages;
    FLastCheck.summary = check->outcome.summary;
    Memo3->SetText(check->text);
    Memo3->SetLineColours(LineColoursOf(check->messages));
}

void TForm1::FileListColumnClick(TObject* /*Sender*/, int Column) {
    if (!FFolder || Column < 0)
        return;
    const int selected = FileList->Selected();
    const std::string selectedPath =
        selected >= 0 ? FFolder->Report().Row(selected).path : std::string();
    core::FolderReport& report = FFolder->Report();
    // Column 0 sorts by path and every other column by summary. The direction is read back from
    // the report afterwards, as the report decides it.
    report.ClickHeader(Column == 0 ? core::FolderColumn::Path : core::FolderColumn::Summary);
    FileList->SortColumn = Column == 0 ? 0 : 1;
    FileList->SortDescending = report.SortDescending();
    FileList->UpdateLook();
    RefreshFileList(selectedPath);
}

void TForm1::FileListRowActivate(TObject* /*Sender*/, int Row) {
    if (!FFolder || Row < 0)
        return;
    // The loop below reads `FLastCheck`, which FileListSelect fills from the selected row.
    if (Row != FileList->Selected())
        FileList->SelectRow(Row);
    // The first error or warning opens at its line; without one, the file at its start.
    for (const core::PerlMessage& message : FLastCheck.messages) {
        if (message.kind == core::MessageClass::Other)
            continue;
        bool handled = false;
        // `firstLine` is a line of the result pane, not of the script. If that line opens nothing,
        // `handled` stays false and the next message is tried.
        Memo3LineActivate(FileList, static_cast<int>(message.firstLine), handled);
        if (handled)
            return;
    }
    OpenInEditor(FFolder->PathOfRow(static_cast<std::size_t>(Row)), 1);
}

void TForm1::NextFileWithMessagesClick(TObject* /*Sender*/) {
    if (!FFolder)
        return;
    const int row = FileList->Selected();
    // No selection is -1, which would become a huge index as std::size_t, so it is passed as
    // nullopt.
    SelectFileRow(FFolder->Report().NextWithMessages(row >= 0 ? std::optional<std::size_t>(row)
                                                              : std::nullopt));
}

void TForm1::PreviousFileWithMessagesClick(TObject* /*Sender*/) {
    if (!FFolder)
        return;
    const int row = FileList->Selected();
    SelectFileRow(FFolder->Report().PreviousWithMessages(row >= 0 ? std::optional<std::size_t>(row)
                                                                  : std::nullopt));
}

void TForm1::CopyReportClick(TObject* /*Sender*/) {
    if (FFolder)
        vantrel::platform::CopyTextToClipboard(FFolder->Report().ReportText());
}

void TForm1::Button5Click(TObject* /*Sender*/) {
    if (Checking())
        return;
    const std::string typed = Edit2->Text();
    // Text that is no folder, such as a script's path, leaves the dialog's folder unchanged.
    if (vantrel::platform::ProjectFileSystem().IsFolder(typed))
        FolderDialog1->FolderName = typed;
    if (!FolderDialog1->Execute(this))
        return;
    Edit2->SetText(FolderDialog1->FolderName);
    // The check starts through the button, so the chosen folder takes the same way as one typed
    // into the path box.
    Button1->Click();
}

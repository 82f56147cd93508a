// The main window: its design, its handlers, the child runner and the shortcut maker.
#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"
#include "core/check_plan.hpp"
#include "core/check_summary.hpp"
#include "core/exceptions.hpp"
#include "core/pane_text_builder.hpp"
#include "core/perl_diagnostics.hpp"
#include "core/perl_messages.hpp"
#include "platform/forms.hpp"
#include "platform/process.hpp"

// Raised when the interpreter cannot be started at all.
class ELaunchFailed : public vantrel::Exception {
public:
    using vantrel::Exception::Exception;
    const char* ClassName() const override { return "ELaunchFailed"; }
};

namespace vantrel::platform {
class FileWatch;
class FolderWatch;
} // namespace vantrel::platform
class TFolderCheck;
struct TFileCheckSettings;

// Who started a check: the user (a click, Open, a drop, the command line) or a save of the
// watched file. A save's check shows no box: what went wrong is in the summary and the pane.
enum class TCheckStart { User, Save };

// Where the window is with its checks.
enum class TCheckState {
    Idle,           // no check runs
    Checking,       // a check's child runs
    RecheckPending, // it runs, and the watched file was saved meanwhile: checked again after it
    StopAsked,      // it runs, and Stop asked it to end
    CloseAsked,     // it runs, and a close asked it to end: the window closes after it
    SaveWaits,      // no check runs; a save's check waits until no box or dialog is up
};

// How a check ended short of showing the interpreter's messages.
enum class TCheckFailure {
    None,
    LaunchFailed,  // no interpreter could be started
    TooMuchOutput, // its messages were more than the result pane holds
    Error,         // anything else that went wrong (memory, a pane that refused its text)
};

// What one check came to. The panes show its texts; this is the rest.
struct TCheckResult {
    std::string path; // the script checked
    // How it ran: the interpreter, its arguments, the working folder, and why.
    vantrel::core::CheckPlan plan;
    TCheckStart start = TCheckStart::User;
    TCheckFailure failure = TCheckFailure::None;
    std::exception_ptr error;   // the error of TooMuchOutput and Error
    bool stopped = false;       // Stop (or a close) ended the interpreter
    bool captureFailed = false; // waiting on the interpreter failed: its messages may be cut
    int exitCode = -1;
    std::size_t outputBytes = 0; // what the interpreter wrote, both streams
    // The panes' texts, made as the interpreter wrote where its output is its text (see
    // platform::ChildOutputIsItsText); the panes take them once it has ended.
    vantrel::core::PaneTextBuilder outputPane, errorPane;
    // The messages the result pane shows, and their summary beside its label.
    std::vector<vantrel::core::PerlMessage> messages;
    vantrel::core::CheckSummary summary;
    // For a module the interpreter could not find: how to install it, and where the project
    // holds it.
    std::string missingModuleHint;

    // The script's path as the interpreter was given it (absolute), which its messages name.
    const std::string& PathAsRun() const {
        return plan.arguments.empty() ? path : plan.arguments.back();
    }
};

class TForm1 : public TForm {
public:
    TForm1();
    ~TForm1() override;

    TPanel* Panel1;
    TPanel* Panel2;
    TPanel* Panel3;
    TEdit* Edit2;
    TMemo* Memo3;
    TLabel* Label1;
    TMemo* Memo2;
    TComboBox* ComboBox1;
    TLabel* Label2;
    TLabel* Label3;
    TButton* Button4;
    TOpenDialog* OpenDialog1;
    TButton* Button1;
    TButton* Button3;
    TImage* Image10;
    TLabel* Label17;
    // Beside "message from perl.exe": how long the running check has taken, then the verdict
    // of the last check in its colour.
    TLabel* StatusLabel;
    // Whether a save of the last checked file checks it again.
    TCheckBox* RecheckOnSaveBox;
    // A folder check's files with their verdicts, above the result pane; hidden otherwise.
    TListView* FileList;
    // "Open Folder": a folder to check, from the folder dialog.
    TButton* Button5;
    TFolderDialog* FolderDialog1;

    void Button1Click(TObject* Sender);
    // Runs `CommandLine` as a hidden child: feeds it `InputStream`, collects its standard
    // output and error into the other two streams, returns its exit code. Raises
    // ELaunchFailed when it cannot be started; notes in `Result` a failed wait, a stop, and
    // standard error beyond what the result pane holds.
    int GrabStdOut(const vantrel::core::CommandLine& CommandLine,
                   vantrel::core::ByteStream& InputStream, vantrel::core::ByteStream& OutputStream,
                   vantrel::core::ByteStream& ErrorStream, TCheckResult& Result);
    void Button3Click(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button4Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    // Saves a shortcut at `LinkPath` to `TargetPath`; false when any step failed. Shows
    // nothing and raises nothing.
    bool MakeShortCut(const std::string& TargetPath, const std::string& LinkPath,
                      const std::string& Description, const std::string& WorkingDirectory);
    void Image10Click(TObject* Sender);
    // A message line of the pane chosen: its file opens at its line in the user's editor.
    void Memo3LineActivate(TObject* Sender, int Line, bool& Handled);
    // Files dropped on the window: the first is checked, as if chosen with Open.
    void FormDropFiles(TObject* Sender, const std::vector<std::string>& Files);
    void RecheckOnSaveBoxClick(TObject* Sender);
    // Ctrl+Shift+C, and the pane's "Copy Command Line": the clipboard gets one line that runs
    // the check of the path box's script in a terminal, as the window runs it (in a folder
    // check, of the selected file).
    void CopyCommandLineClick(TObject* Sender);
    // Open Folder (and Ctrl+Shift+O): the folder chosen goes into the path box and is checked.
    void Button5Click(TObject* Sender);
    // A row of the folder check's list selected: its file's messages in the result pane.
    void FileListSelect(TObject* Sender);
    // A click on a header of the list: its rows sorted by that column.
    void FileListColumnClick(TObject* Sender, int Column);
    // A row chosen (double-click, Ctrl+Enter): its file opens in the editor at its first
    // message's line.
    void FileListRowActivate(TObject* Sender, int Row);
    // F8 and Shift+F8: the next or previous file of the list with errors or warnings.
    void NextFileWithMessagesClick(TObject* Sender);
    void PreviousFileWithMessagesClick(TObject* Sender);
    // Ctrl+Shift+R: the folder check's report on the clipboard, a line per file.
    void CopyReportClick(TObject* Sender);

    // The folder check the window shows; null outside one.
    const TFolderCheck* FolderCheck() const { return FFolder.get(); }

    // Where the catalogue of the messages of the interpreter a check ran comes from: that
    // interpreter itself, unless a test says otherwise. Null: there is none.
    std::function<const vantrel::core::DiagnosticCatalogue*(const std::string& Interpreter)>
        CatalogueSource;
    // The messages of the last check, as the pane shows them.
    const std::vector<vantrel::core::PerlMessage>& Messages() const { return FLastCheck.messages; }
    // The file that a save of checks again; empty when none is watched.
    const std::string& WatchedPath() const;

    const TCheckResult& LastCheck() const { return FLastCheck; }
    bool CaptureFailed() const { return FLastCheck.captureFailed; }
    TCheckState CheckState() const { return FState; }
    // Whether a check's child runs (whatever was asked of it since).
    bool Checking() const {
        return FState != TCheckState::Idle && FState != TCheckState::SaveWaits;
    }
    const std::string& IniPath() const { return FIniPath; }

    // The clock the running text counts seconds by; tests set their own.
    std::function<std::chrono::steady_clock::time_point()> Clock = std::chrono::steady_clock::now;

    // The address the download offer opens.
    static std::string DownloadPageAddress();

private:
    class TCheckRunning;

    // The interpreters a check tries in turn: the one the settings name, else the usual ones.
    std::vector<std::string> InterpreterCandidates() const;
    // What a check with `Interpreter` is asked to do, but for the script's path: the option,
    // the user's home folder, PERL5LIB and the system's path style.
    vantrel::core::CheckRequest RequestFor(const std::string& Interpreter) const;
    // The runner's limits of a check: what the panes can hold.
    vantrel::platform::ChildRunControl CheckLimits() const;
    // How a check of `Path` runs with `Interpreter`: its project's include folders, working
    // folder and taint switch.
    vantrel::core::CheckPlan PlanOf(const std::string& Path, const std::string& Interpreter) const;
    // One check of `Path` from start to end: run, shown, and what waited for its end done. A
    // folder is checked whole (CheckFolder); a file ends a folder check.
    void CheckScript(const std::string& Path, TCheckStart Start);
    // A check of every Perl file under `Folder`, shown in the list.
    void CheckFolder(const std::string& Folder);
    // Runs the folder check's pool until it has nothing left, the window alive meanwhile;
    // Stop and a close end it.
    void RunFolderChecks();
    // A save under the checked folder: what changed is checked again.
    void FolderSaved();
    void LeaveFolderMode();
    void ShowFolderSummary();
    // The list's rows changed: shown again, the selected file (its path below the folder) kept
    // selected.
    void RefreshFileList(const std::string& selectedPath);
    void SelectFileRow(std::optional<std::size_t> row);
    // How each file of a folder is checked: as a single check of it would run now.
    TFileCheckSettings FolderSettings();
    // Runs the interpreter on `Path` and loads the panes with what it wrote.
    TCheckResult RunCheck(const std::string& Path, TCheckStart Start);
    // Shows what `Result` came to: the summary, the line colours, and for a failure of a
    // check the user started, its box.
    void ShowResult(TCheckResult& Result);
    // The summary beside the pane's label and the colours of the pane's lines, from what the
    // pane shows after a check of `Result.path`.
    void ShowVerdict(TCheckResult& Result);
    void ShowSummary(const TCheckResult& Result);
    // After a check: the window is idle again, and a close or a save that came meanwhile is
    // carried out.
    void EndCheck();
    // After a check: gives back the memory a large output before it took.
    void GiveBackMemoryOfLargeOutput();
    // An output this large leaves memory to give back once it is replaced.
    static constexpr std::size_t kLargeOutputBytes = std::size_t{4} << 20;
    // After an output this large its streams' memory is given back before its text is shown.
    static constexpr std::size_t kStreamsGivenBackFrom = std::size_t{16} << 20;
    // After a check of `Path`: watches it for saves while "Re-check on save" is on.
    void WatchCheckedFile(const std::string& Path);
    // A save of the watched file: it is checked again now, after the running check, or once
    // no box is up.
    void CheckedFileSaved();
    void OpenInEditor(const std::string& File, int Line);

    std::unique_ptr<TOpenDialog> openDialog_;
    std::string FIniPath;
    TCheckState FState = TCheckState::Idle;
    TCheckResult FLastCheck;
    bool FLargeOutputHeld = false; // the panes hold a large output's texts
    bool FCheckedBefore = false;   // a check's child ran in this window before
    std::unique_ptr<vantrel::platform::FileWatch> FWatch;
    std::unique_ptr<TFolderDialog> folderDialog_;
    std::unique_ptr<TFolderCheck> FFolder;
    std::unique_ptr<vantrel::platform::FolderWatch> FFolderWatch;
};

extern TForm1* Form1;

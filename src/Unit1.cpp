// The main window. The design below places every control as the window is drawn at 96 DPI;
// the handlers read their inputs from the controls and write their results back.
#include "Unit1.hpp"

#include "CheckRunning.hpp"
#include "Colours.hpp"
#include "FolderCheck.hpp"
#include "InterpreterCatalogue.hpp"
#include "ToolUnit.hpp"
#include "build_config.hpp"
#include "core/check_summary.hpp"
#include "core/editor_command.hpp"
#include "core/exceptions.hpp"
#include "core/missing_module.hpp"
#include "core/pane_text_memory.hpp"
#include "core/project_paths.hpp"
#include "core/quoted_command_line.hpp"
#include "core/shell_quote.hpp"
#include "core/text_format.hpp"
#include "core/texts.hpp"
#include "platform/child_output_text.hpp"
#include "platform/clipboard.hpp"
#include "platform/com.hpp"
#include "platform/file_watch.hpp"
#include "platform/files.hpp"
#include "platform/folder_watch.hpp"
#include "platform/paths.hpp"
#include "platform/process.hpp"
#include "platform/program_file.hpp"
#include "platform/program_start.hpp"
#include "platform/project_files.hpp"
#include "platform/settings_place.hpp"
#include "platform/shell.hpp"
#include "platform/shortcuts.hpp"
#include "platform/stream_memory.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

using vantrel::core::ByteStream;
namespace texts = vantrel::texts;

TForm1* Form1 = nullptr;

namespace {
// The shell's link objects need COM on the main thread for as long as the module is loaded.
const vantrel::platform::ComApartment moduleApartment;

constexpr const char* kStartSection = "start";
constexpr const char* kOptionKey = "option";
constexpr const char* kProgramSection = "program";
constexpr const char* kShortcutKey = "shortcut";
constexpr const char* kWatchKey = "watch";
constexpr const char* kEditorSection = "editor";
constexpr const char* kEditorCommandKey = "command";
constexpr const char* kPerlSection = "perl";
constexpr const char* kPerlPathKey = "path";

} // namespace

TForm1::TForm1() : TForm("Form1") {
    SetText(texts::kApplicationTitle);
    SetBounds(0, 0, 574, 630);
    Icon = "vantrel";
    ClientWidth = 566;
    ClientHeight = 603;

    Panel1 = Add<TPanel>("Panel1");
    Panel1->SetBounds(0, 0, 566, 603);
    Panel1->Align = TAlign::alClient;
    Panel1->TabOrder = 0;

    Panel2 = Panel1->Add<TPanel>("Panel2");
    Panel2->SetBounds(1, 1, 564, 104);
    Panel2->Align = TAlign::alTop;
    Panel2->TabOrder = 0;

    Label1 = Panel2->Add<TLabel>("Label1");
    Label1->SetBounds(8, 80, 115, 12);
    Label1->SetText(texts::kMessageLabel);

    Label2 = Panel2->Add<TLabel>("Label2");
    Label2->SetBounds(16, 40, 102, 12);
    Label2->SetText(texts::kStartOptionLabel);

    Label3 = Panel2->Add<TLabel>("Label3");
    Label3->SetBounds(64, 8, 52, 12);
    Label3->SetText(texts::kPerlScriptLabel);

    Edit2 = Panel2->Add<TEdit>("Edit2");
    Edit2->SetBounds(134, 8, 403, 20);
    Edit2->TabOrder = 0;

    ComboBox1 = Panel2->Add<TComboBox>("ComboBox1");
    ComboBox1->SetBounds(136, 40, 145, 20);
    ComboBox1->TabOrder = 1;
    ComboBox1->Items = {texts::kOptionCheckWarnings, texts::kOptionCheck};
    ComboBox1->SetText(texts::kOptionCheckWarnings);

    Button4 = Panel2->Add<TButton>("Button4");
    Button4->SetBounds(296, 40, 81, 25);
    Button4->TabOrder = 2;
    Button4->SetText(texts::kOpenCaption);
    Button4->OnClick = [this](TObject* sender) { Button4Click(sender); };

    Button1 = Panel2->Add<TButton>("Button1");
    Button1->SetBounds(384, 39, 75, 25);
    Button1->TabOrder = 3;
    Button1->SetText(texts::kCheckCaption);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

    Button3 = Panel2->Add<TButton>("Button3");
    Button3->SetBounds(464, 39, 73, 25);
    Button3->TabOrder = 4;
    Button3->SetText(texts::kCloseCaption);
    Button3->OnClick = [this](TObject* sender) { Button3Click(sender); };

    Panel3 = Panel1->Add<TPanel>("Panel3");
    Panel3->SetBounds(1, 554, 564, 48);
    Panel3->Align = TAlign::alBottom;
    Panel3->TabOrder = 1;

    Image10 = Panel3->Add<TImage>("Image10");
    Image10->SetBounds(468, 11, 88, 30);
    Image10->Picture = "banner";
    Image10->OnClick = [this](TObject* sender) { Image10Click(sender); };

    Label17 = Panel3->Add<TLabel>("Label17");
    Label17->SetBounds(424, 29, 38, 12);
    Label17->SetText(texts::kBannerNotice);

    StatusLabel = Panel2->Add<TLabel>("StatusLabel");
    StatusLabel->SetBounds(136, 80, 300, 12);
    // Up to the check box beside it; a longer summary is cut short, whole in its tip.
    StatusLabel->MaxWidth = 300;

    RecheckOnSaveBox = Panel2->Add<TCheckBox>("RecheckOnSaveBox");
    RecheckOnSaveBox->SetBounds(440, 77, 120, 17);
    RecheckOnSaveBox->TabOrder = 5;
    RecheckOnSaveBox->SetText(texts::kRecheckOnSaveCaption);
    RecheckOnSaveBox->Checked = true;
    RecheckOnSaveBox->OnClick = [this](TObject* sender) { RecheckOnSaveBoxClick(sender); };
    AddShortCut({'C', true, true}, [this](TObject* sender) { CopyCommandLineClick(sender); });

    // The bottom band's free left end: the top band's rows are full.
    Button5 = Panel3->Add<TButton>("Button5");
    Button5->SetBounds(8, 11, 100, 25);
    Button5->TabOrder = 1;
    Button5->SetText(texts::kOpenFolderCaption);
    Button5->OnClick = [this](TObject* sender) { Button5Click(sender); };
    AddShortCut({'O', true, true}, [this](TObject* sender) { Button5Click(sender); });
    AddShortCut({'R', true, true}, [this](TObject* sender) { CopyReportClick(sender); });
    AddShortCut(FunctionKey(8), [this](TObject* sender) { NextFileWithMessagesClick(sender); });
    AddShortCut(FunctionKey(8, true),
                [this](TObject* sender) { PreviousFileWithMessagesClick(sender); });

    Memo2 = Panel3->Add<TMemo>("Memo2");
    Memo2->SetBounds(6, 16, 299, 41);
    Memo2->TabOrder = 0;
    Memo2->Visible = false;

    // Between the top band and the pane, above the pane, shown during a folder check.
    FileList = Panel1->Add<TListView>("FileList");
    FileList->SetBounds(1, 105, 564, 180);
    FileList->Align = TAlign::alTop;
    FileList->TabOrder = 3;
    FileList->Visible = false;
    FileList->Columns = {{texts::kFileColumnCaption, 380}, {texts::kVerdictColumnCaption, 160}};
    FileList->OnSelect = [this](TObject* sender) { FileListSelect(sender); };
    FileList->OnColumnClick = [this](TObject* sender, int column) {
        FileListColumnClick(sender, column);
    };
    FileList->OnRowActivate = [this](TObject* sender, int row) {
        FileListRowActivate(sender, row);
    };

    Memo3 = Panel1->Add<TMemo>("Memo3");
    Memo3->SetBounds(1, 105, 564, 449);
    Memo3->Align = TAlign::alClient;
    Memo3->TabOrder = 2;
    Memo3->AddMenuItem(texts::kCopyCommandLineCaption,
                       [this](TObject* sender) { CopyCommandLineClick(sender); });

    openDialog_ = std::make_unique<TOpenDialog>();
    OpenDialog1 = openDialog_.get();
    folderDialog_ = std::make_unique<TFolderDialog>();
    FolderDialog1 = folderDialog_.get();

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) {
        FormDropFiles(sender, files);
    };
    Memo3->OnLineActivate = [this](TObject* sender, int line, bool& handled) {
        Memo3LineActivate(sender, line, handled);
    };
    CatalogueSource = InterpreterCatalogue;
    FWatch = std::make_unique<vantrel::platform::FileWatch>([this] { CheckedFileSaved(); }, [] {});
    FFolderWatch = std::make_unique<vantrel::platform::FolderWatch>([this] { CheckedFileSaved(); });
}

TForm1::~TForm1() = default;

std::string TForm1::DownloadPageAddress() {
    return std::string(vantrel::config::kDownloadSite) + texts::kDownloadPagePath + "?" +
           texts::kDownloadPageQuery;
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    // While a check runs the button reads "&Stop": a press ends that check.
    if (FState == TCheckState::Checking || FState == TCheckState::RecheckPending) {
        FState = TCheckState::StopAsked;
        return;
    }
    if (Checking())
        return;
    const std::string path = Edit2->Text();
    if (path.empty())
        return;
    CheckScript(path, TCheckStart::User);
}

void TForm1::CheckScript(const std::string& Path, TCheckStart Start) {
    if (Start == TCheckStart::User && vantrel::platform::ProjectFileSystem().IsFolder(Path)) {
        CheckFolder(Path);
        return;
    }
    LeaveFolderMode();
    TCheckResult result = RunCheck(Path, Start);
    // The streams of an output of tens of megabytes are kept for the next check's streams, but
    // until the messages are shown they would count twice against the program's memory: given
    // back now. Smaller ones stay, for the next check's streams to write into.
    if (result.outputBytes >= kStreamsGivenBackFrom)
        vantrel::platform::TrimStreamMemory();
    ShowResult(result);
    FLastCheck = std::move(result);
    GiveBackMemoryOfLargeOutput();
    EndCheck();
}

void TForm1::GiveBackMemoryOfLargeOutput() {
    // What a large output took (its streams, the panes' texts, its messages) is free once the
    // next check has replaced it, but the C library, the stream memory and the panes' text
    // memory keep such memory for later unless asked to give it back. Asking costs some time: only
    // after a large output. Queued, so that it comes after what the panes' toolkit frees once its
    // events run. A large output that follows a large one reuses its memory: nothing to give back
    // then.
    const bool large = FLastCheck.outputBytes >= kLargeOutputBytes;
    if (FLargeOutputHeld && !large)
        Application->Queue([] {
            vantrel::core::DropKeptTextMemory();
            vantrel::platform::ReleaseUnusedMemory();
        });
    FLargeOutputHeld = large;
}

std::vector<std::string> TForm1::InterpreterCandidates() const {
    return vantrel::core::InterpreterCandidates(
        ReadIniString(FIniPath, kPerlSection, kPerlPathKey, ""),
        vantrel::platform::SystemPathStyle());
}

vantrel::core::CheckRequest TForm1::RequestFor(const std::string& Interpreter) const {
    vantrel::core::CheckRequest request;
    request.option = ComboBox1->Text();
    request.interpreter = Interpreter;
    request.home = vantrel::platform::UserHomeFolder().value_or("");
    request.perl5lib = vantrel::platform::EnvironmentPerl5Lib();
    request.style = vantrel::platform::SystemPathStyle();
    return request;
}

vantrel::core::CheckPlan TForm1::PlanOf(const std::string& Path,
                                        const std::string& Interpreter) const {
    namespace core = vantrel::core;
    namespace platform = vantrel::platform;
    core::CheckRequest request = RequestFor(Interpreter);
    request.scriptPath = platform::AbsolutePath(Path);
    const core::PathStyle& style = request.style;
    const core::ProjectFiles& files = platform::ProjectFileSystem();
    core::CheckPlan plan = core::PlanCheck(files, request);
    // A carton folder's modules with compiled parts lie below the interpreter's architecture
    // name, which is asked of the interpreter only for a project that has such a folder.
    if (plan.project &&
        files.IsFolder(core::JoinPath(plan.project->folder, "local/lib/perl5", style))) {
        request.archname = InterpreterArchname(request.interpreter);
        if (!request.archname.empty())
            plan = core::PlanCheck(files, request);
    }
    return plan;
}

TCheckResult TForm1::RunCheck(const std::string& Path, TCheckStart Start) {
    TCheckResult result;
    result.path = Path;
    result.start = Start;
    ByteStream outputStream(vantrel::platform::StreamMemory());
    ByteStream inputStream(vantrel::platform::StreamMemory());
    ByteStream errorStream(vantrel::platform::StreamMemory());
    try {
        inputStream.SetPosition(0);
        // The interpreter the settings name, else the usual ones in turn until one starts.
        const std::vector<std::string> candidates = InterpreterCandidates();
        for (std::size_t candidate = 0;; ++candidate) {
            result.plan = PlanOf(Path, candidates[candidate]);
            const vantrel::core::CommandLine commandLine =
                vantrel::core::CommandLineOf(result.plan.arguments);
            try {
                result.exitCode =
                    GrabStdOut(commandLine, inputStream, outputStream, errorStream, result);
                break;
            } catch (const ELaunchFailed&) {
                if (candidate + 1 == candidates.size())
                    throw;
            }
        }
        if (result.failure == TCheckFailure::None) {
            result.outputBytes = outputStream.Size() + errorStream.Size() +
                                 result.outputPane.BytesAdded() + result.errorPane.BytesAdded();
            if (vantrel::platform::ChildOutputIsItsText()) {
                Memo2->Lines.TakeDocument(result.outputPane.Take());
                Memo3->Lines.TakeDocument(result.errorPane.Take());
            } else {
                outputStream.SetPosition(0);
                errorStream.SetPosition(0);
                Memo2->Lines.LoadFromStream(outputStream);
                Memo3->Lines.LoadFromStream(errorStream);
            }
            if (result.captureFailed)
                Memo3->Lines.Add(texts::kCaptureFailedNotice);
            if (result.stopped)
                Memo3->Lines.Add(texts::kCheckStoppedNotice);
        }
    } catch (const ELaunchFailed&) {
        result.failure = TCheckFailure::LaunchFailed;
    } catch (const std::exception&) {
        // Memory that ran out while the streams grew, or a pane that refused its text.
        result.failure = TCheckFailure::Error;
        result.error = std::current_exception();
    }
    // What a check that shows nothing made of its output goes with it.
    result.outputPane.Take();
    result.errorPane.Take();
    return result;
}

namespace {
// The room the notices a check may add to the result pane take there: each on a line of its
// own, after whatever the interpreter wrote.
std::size_t NoticeRoom() {
    std::size_t room = 0;
    for (const std::string_view notice : {texts::kCaptureFailedNotice, texts::kCheckStoppedNotice})
        room += notice.size() + 2;
    return room;
}
} // namespace

vantrel::platform::ChildRunControl TForm1::CheckLimits() const {
    vantrel::platform::ChildRunControl control;
    // Standard error goes to the result pane: more than it can show ends the check. It is
    // measured as the pane will hold it, and room is kept for the notices, so that what was
    // collected always shows. Standard output only fills the hidden pane: what it cannot hold
    // is dropped, and it can hold any text of a third of its capacity in bytes (a byte of the
    // child's output becomes at most three of the pane's text).
    const std::size_t capacity = Memo3->CapacityInBytes();
    control.errorLimit = capacity > NoticeRoom() ? capacity - NoticeRoom() : 1;
    control.errorMeasure = TMemo::RoomOfChildOutput;
    control.outputLimit = Memo2->CapacityInBytes() / 3;
    return control;
}

int TForm1::GrabStdOut(const vantrel::core::CommandLine& CommandLine, ByteStream& InputStream,
                       ByteStream& OutputStream, ByteStream& ErrorStream, TCheckResult& Result) {
    TCheckRunning running(*this);
    vantrel::platform::ChildRunControl control = CheckLimits();
    control.workingFolder =
        vantrel::core::FolderToRunIn(vantrel::platform::ProjectFileSystem(), Result.plan);
    // The window lives while the child runs: its events are handled between two waits. The
    // runner's first look comes at once: the window's first check shows itself there (at
    // start-up the window has yet to paint), a later one from the second look on, so that a
    // check that ends within a slice does not flicker through the running look.
    bool firstLook = true;
    const auto stopAsked = [this] {
        return FState == TCheckState::StopAsked || FState == TCheckState::CloseAsked;
    };
    control.whileWaiting = [this, &running, &firstLook, &stopAsked] {
        if (std::exchange(firstLook, false) && FCheckedBefore)
            return stopAsked();
        running.Show();
        Application->ProcessMessages();
        return stopAsked();
    };
    // The panes' texts are made as the interpreter writes, where its output is its text:
    // when it ends, only its messages are left to tell apart.
    // The texts are then all that is kept of the output: it is not held twice.
    if (vantrel::platform::ChildOutputIsItsText()) {
        control.keepInStreams = false;
        control.whenKept = [&Result](vantrel::platform::ChildStream stream,
                                     std::string_view bytes) {
            (stream == vantrel::platform::ChildStream::Output ? Result.outputPane
                                                              : Result.errorPane)
                .Add(bytes);
        };
    }
    const auto run =
        vantrel::platform::RunChild(CommandLine, InputStream, OutputStream, ErrorStream, control);
    FCheckedBefore = true;
    if (!run.launched)
        throw ELaunchFailed(texts::kCreateProcessFailed);
    if (run.errorOverflow) {
        Result.failure = TCheckFailure::TooMuchOutput;
        Result.error = std::make_exception_ptr(vantrel::EInvalidOperation(texts::kPaneTooLarge));
    }
    Result.captureFailed = run.waitFailed;
    Result.stopped = run.stopped;
    return run.exitCode;
}

void TForm1::ShowResult(TCheckResult& Result) {
    if (Result.failure == TCheckFailure::None) {
        ShowVerdict(Result);
        WatchCheckedFile(Result.path);
        return;
    }
    const bool quiet = Result.start == TCheckStart::Save;
    if (Result.failure == TCheckFailure::LaunchFailed) {
        Result.summary = {texts::kSummaryLaunchFailed, vantrel::core::SummaryColour::Red};
        if (quiet) {
            // Nothing to ask of the user who did not start the check: the pane says it.
            Memo3->SetText(texts::kLaunchFailedMessage);
            Memo2->SetText("");
            ShowSummary(Result);
            return;
        }
        // The panes keep the last check's texts, and the summary that goes with them.
        Result.messages = std::move(FLastCheck.messages);
        Result.summary = FLastCheck.summary;
        Application->MessageBox(texts::kLaunchFailedMessage, texts::kLaunchFailedCaption,
                                MB_ICONERROR);
        if (ConfirmYesNo(texts::kDownloadQuestion))
            vantrel::platform::OpenDocument(this, DownloadPageAddress());
        return;
    }
    // The panes keep the last check's texts; the summary says why this one shows none.
    Result.messages = std::move(FLastCheck.messages);
    Result.summary = {Result.failure == TCheckFailure::TooMuchOutput ? texts::kSummaryTooMuchOutput
                                                                     : texts::kSummaryCheckFailed,
                      vantrel::core::SummaryColour::Red};
    ShowSummary(Result);
    // A script whose output outgrew the pane was checked all the same: it is checked again
    // when it is saved, also while the box below is up.
    if (Result.failure == TCheckFailure::TooMuchOutput)
        WatchCheckedFile(Result.path);
    if (quiet || !Result.error)
        return;
    try {
        std::rethrow_exception(Result.error);
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
}

void TForm1::EndCheck() {
    const TCheckState state = std::exchange(FState, TCheckState::Idle);
    if (state == TCheckState::CloseAsked)
        Application->Queue([] { Form1->Close(); });
    else if (state == TCheckState::RecheckPending)
        Application->Queue([] { Form1->CheckedFileSaved(); });
}

void TForm1::Button3Click(TObject* /*Sender*/) {
    Form1->Close();
}

void TForm1::FormCloseQuery(TObject* /*Sender*/, bool& CanClose) {
    // A close during a check stops it; the close itself follows once the check has unwound.
    if (Checking()) {
        FState = TCheckState::CloseAsked;
        CanClose = false;
    }
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    WriteIniString(FIniPath, kStartSection, kOptionKey, ComboBox1->Text());
    WriteIniBool(FIniPath, kStartSection, kWatchKey, RecheckOnSaveBox->Checked);
    WriteIniBool(FIniPath, kProgramSection, kShortcutKey, false);
}

void TForm1::Button4Click(TObject* /*Sender*/) {
    OpenDialog1->Filter = texts::kOpenDialogFilter;
    if (!OpenDialog1->Execute(this))
        return;
    Edit2->SetText(OpenDialog1->FileName);
    Button1->Click();
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    const std::string programFile = vantrel::platform::ProgramFilePath();
    FIniPath = vantrel::platform::SettingsBasePath(programFile);
    ComboBox1->SetText(
        ReadIniString(FIniPath, kStartSection, kOptionKey, texts::kOptionCheckWarnings));
    RecheckOnSaveBox->Checked = ReadIniBool(FIniPath, kStartSection, kWatchKey, true);
    RecheckOnSaveBox->UpdateLook();
    if (!ReadIniBool(FIniPath, kProgramSection, kShortcutKey, true))
        return;

    using vantrel::platform::ShellFolder;
    for (const ShellFolder folder : {ShellFolder::Desktop, ShellFolder::SendTo}) {
        if (const auto path = vantrel::platform::ShellFolderPath(folder))
            MakeShortCut(programFile, *path + vantrel::platform::LinkFileSuffix(), "", "");
    }
}

bool TForm1::MakeShortCut(const std::string& TargetPath, const std::string& LinkPath,
                          const std::string& Description, const std::string& WorkingDirectory) {
    return vantrel::platform::SaveShortcut(TargetPath, LinkPath, Description, WorkingDirectory);
}

void TForm1::Image10Click(TObject* /*Sender*/) {
    vantrel::platform::OpenDocument(this, vantrel::config::kMakerPage);
}

void TForm1::ShowVerdict(TCheckResult& Result) {
    std::string scratch;
    const std::string& text = Memo3->TextView(scratch);
    const vantrel::core::LineStarts lines = Memo3->LineStartsView();
    // Errors and warnings are told apart by the interpreter's own catalogue, asked for only
    // when there is something to tell apart; without it they go by the verdict.
    const vantrel::core::DiagnosticCatalogue* catalogue =
        vantrel::core::SaysMoreThanAVerdict(text) && CatalogueSource
            ? CatalogueSource(Result.plan.interpreter)
            : nullptr;
    Result.messages = vantrel::core::SplitMessages(text, catalogue, Result.PathAsRun(), lines);
    Result.summary = vantrel::core::SummarizeCheck(Result.messages, Result.stopped);
    // A module that could not be found is named, with how to get it.
    if (const auto missing = vantrel::core::FindMissingModule(text, lines);
        missing && !Result.stopped) {
        vantrel::core::NameMissingModule(Result.summary, *missing);
        Result.missingModuleHint = vantrel::core::FillPlaceholder(
            texts::kInstallHintFormat, vantrel::core::InstallHint(*missing));
        if (Result.plan.project) {
            if (const auto found = vantrel::core::FindModuleInProject(
                    vantrel::platform::ProjectFileSystem(), Result.plan.project->folder, *missing,
                    Result.plan.includes, vantrel::platform::SystemPathStyle()))
                Result.missingModuleHint +=
                    "\n" +
                    vantrel::core::FillPlaceholder(texts::kModuleFolderHintFormat, found->relative);
        }
    }
    ShowSummary(Result);
    Memo3->SetLineColours(LineColoursOf(Result.messages));
}

void TForm1::ShowSummary(const TCheckResult& Result) {
    // A save's check of a file other than the one the path box names says which file it was.
    std::string text = Result.summary.text;
    if (Result.path != Edit2->Text())
        text =
            Result.path.substr(vantrel::platform::FolderOfPath(Result.path).size()) + ": " + text;
    StatusLabel->SetText(text);
    StatusLabel->FontColour = ColourOfSummary(Result.summary.colour);
    // Hovering the summary tells how the check ran.
    StatusLabel->Hint =
        Result.plan.arguments.empty() ? std::string() : vantrel::core::DescribePlan(Result.plan);
    if (!Result.missingModuleHint.empty())
        StatusLabel->Hint += "\n" + Result.missingModuleHint;
    StatusLabel->UpdateLook();
}

void TForm1::CopyCommandLineClick(TObject* /*Sender*/) {
    // In a folder check, the file selected in its list.
    if (FFolder && FileList->Selected() < 0)
        return;
    const std::string path = FFolder ? FLastCheck.path : Edit2->Text();
    if (path.empty())
        return;
    // What the last check ran, when it was of this script; else what a check would run now.
    const vantrel::core::CheckPlan plan =
        FLastCheck.path == path && !FLastCheck.plan.arguments.empty()
            ? FLastCheck.plan
            : PlanOf(path, InterpreterCandidates().front());
    const auto line =
        vantrel::platform::SystemPathStyle().windows
            ? vantrel::core::CmdLine(plan.workingFolder, plan.arguments)
            : std::optional(vantrel::core::PosixShellLine(plan.workingFolder, plan.arguments));
    if (line)
        vantrel::platform::CopyTextToClipboard(*line);
}

void TForm1::WatchCheckedFile(const std::string& Path) {
    if (RecheckOnSaveBox->Checked && FWatch->Path() != Path)
        FWatch->Watch(Path);
}

const std::string& TForm1::WatchedPath() const {
    return FWatch->Path();
}

void TForm1::CheckedFileSaved() {
    switch (FState) {
    case TCheckState::Checking:
        FState = TCheckState::RecheckPending;
        return;
    case TCheckState::RecheckPending:
    case TCheckState::StopAsked: // the user wants no check now; the next save makes one
    case TCheckState::CloseAsked:
        return;
    case TCheckState::SaveWaits:
    case TCheckState::Idle:
        break;
    }
    // A check never runs inside a box's or a dialog's own loop: it waits for the box to go.
    if (Application->BoxShown()) {
        if (FState != TCheckState::SaveWaits) {
            FState = TCheckState::SaveWaits;
            Application->QueueWhenNoBox([] { Form1->CheckedFileSaved(); });
        }
        return;
    }
    FState = TCheckState::Idle;
    if (FFolder) {
        FolderSaved();
        return;
    }
    const std::string path = FWatch->Path();
    if (path.empty())
        return;
    // What the user typed in the path box since the last check stays there.
    if (Edit2->Text() == FLastCheck.path)
        Edit2->SetText(path);
    CheckScript(path, TCheckStart::Save);
}

void TForm1::RecheckOnSaveBoxClick(TObject* /*Sender*/) {
    if (FFolder) {
        if (!RecheckOnSaveBox->Checked)
            FFolderWatch->Stop();
        else if (!Checking())
            FFolderWatch->Watch(FFolder->Root(), FFolder->Folders(), FFolder->Files());
        return;
    }
    if (!RecheckOnSaveBox->Checked)
        FWatch->Stop();
    else if (!FLastCheck.path.empty() && FLastCheck.failure == TCheckFailure::None)
        FWatch->Watch(FLastCheck.path);
}

void TForm1::Memo3LineActivate(TObject* /*Sender*/, int Line, bool& Handled) {
    if (Line < 0)
        return;
    const auto* message =
        vantrel::core::MessageAtLine(FLastCheck.messages, static_cast<std::size_t>(Line));
    if (message == nullptr)
        return;
    // A file the message names relative to a folder is relative to the one the check ran in.
    const vantrel::core::PathStyle& style = vantrel::platform::SystemPathStyle();
    const std::string& folder = FLastCheck.plan.workingFolder;
    const auto inFolder = [&](std::string_view file) {
        return vantrel::core::PathFrom(folder, file, style);
    };
    const vantrel::core::ProjectFiles& files = vantrel::platform::ProjectFileSystem();
    std::string scratch;
    const auto at = vantrel::core::LocationOfMessage(
        Memo3->TextView(scratch), *message, FLastCheck.PathAsRun(),
        [&](std::string_view file) { return files.IsFile(inFolder(file)); });
    if (!at)
        return;
    Handled = true;
    OpenInEditor(inFolder(at->file), at->line);
}

void TForm1::OpenInEditor(const std::string& File, int Line) {
    const std::string command = ReadIniCommand(FIniPath, kEditorSection, kEditorCommandKey, "");
    const auto arguments = vantrel::core::EditorArguments(command, File, Line);
    if (!arguments) {
        vantrel::platform::OpenFile(this, File);
        return;
    }
    if (const auto reason = vantrel::platform::StartProgram(*arguments)) {
        Application->MessageBox(
            vantrel::core::FillPlaceholder(texts::kEditorFailedFormat, arguments->front()) + "\n" +
                *reason,
            texts::kApplicationTitle, MB_ICONERROR);
    }
}

void TForm1::FormDropFiles(TObject* /*Sender*/, const std::vector<std::string>& Files) {
    // A drop during a check waits for nothing: the inputs take none until it ends.
    if (Checking() || Files.empty() ||
        !(vantrel::platform::IsRegularFile(Files.front()) ||
          vantrel::platform::ProjectFileSystem().IsFolder(Files.front())))
        return;
    Edit2->SetText(Files.front());
    Button1->Click();
}

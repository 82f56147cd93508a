// The main window: its design, its handlers, the child runner and the shortcut maker.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"
#include "core/exceptions.hpp"
#include "core/perl_diagnostics.hpp"
#include "core/perl_messages.hpp"
#include "platform/forms.hpp"

// Raised when the interpreter cannot be started at all.
class ELaunchFailed : public vantrel::Exception {
public:
    using vantrel::Exception::Exception;
    const char* ClassName() const override { return "ELaunchFailed"; }
};

namespace vantrel::platform {
class FileWatch;
}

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

    void Button1Click(TObject* Sender);
    // Runs `CommandLine` as a hidden child: feeds it `InputStream`, collects its standard
    // output and error into the other two streams, returns its exit code. Raises
    // ELaunchFailed when it cannot be started; sets FCaptureFailed when waiting on it failed.
    int GrabStdOut(const vantrel::core::CommandLine& CommandLine,
                   vantrel::core::ByteStream& InputStream, vantrel::core::ByteStream& OutputStream,
                   vantrel::core::ByteStream& ErrorStream);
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

    // Where the catalogue of the interpreter's messages comes from: the interpreter itself,
    // unless a test says otherwise. Null: there is none.
    std::function<const vantrel::core::DiagnosticCatalogue*()> CatalogueSource;
    // The messages of the last check, as the pane shows them.
    const std::vector<vantrel::core::PerlMessage>& Messages() const { return FMessages; }
    // The file that a save of checks again; empty when none is watched.
    const std::string& WatchedPath() const;

    bool CaptureFailed() const { return FCaptureFailed; }
    bool Checking() const { return FChecking; }
    const std::string& IniPath() const { return FIniPath; }

    // The address the download offer opens.
    static std::string DownloadPageAddress();

private:
    class TCheckRunning;

    // The summary beside the pane's label and the colours of the pane's lines, from what the
    // pane shows after a check of `Path`.
    void ShowVerdict(const std::string& Path);
    // After a check of `Path`: watches it for saves while "Re-check on save" is on.
    void WatchCheckedFile(const std::string& Path);
    // A save of the watched file: it is checked again now, or after the running check.
    void CheckedFileSaved();
    void OpenInEditor(const std::string& File, int Line);

    std::unique_ptr<TOpenDialog> openDialog_;
    std::string FIniPath;
    bool FCaptureFailed = false;
    bool FChecking = false;       // a check's child is running
    bool FStopRequested = false;  // Stop (or a close) asked the running check to end
    bool FCheckStopped = false;   // the last check's child was ended by Stop
    bool FCloseRequested = false; // a close came during the check: carried out after it
    int FShownSeconds = -1;       // the seconds the running text shows
    bool FCheckedBefore = false;  // a check's child ran in this window before
    std::vector<vantrel::core::PerlMessage> FMessages;
    std::unique_ptr<vantrel::platform::FileWatch> FWatch;
    std::string FLastCheckedPath;
    bool FRecheckPending = false; // a save came during a check: checked again after it
};

extern TForm1* Form1;

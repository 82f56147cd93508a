// The real program driven from outside, as a user drives it: started from a folder of its own,
// its windows found among the system's top-level windows, their controls read, typed into and
// pressed through window messages. Every wait is bounded, and a program still running when
// its test ends is ended by force, so that nothing hangs.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/unique_handle.hpp"

namespace vantrel::testing {

namespace fs = std::filesystem;

// The longest wait for anything the program is to do.
inline constexpr std::chrono::milliseconds kWaitLimit{20000};

// Polls `probe` every 50 ms until it gives true or `limit` has passed; gives its last answer.
bool WaitUntil(const std::function<bool()>& probe, std::chrono::milliseconds limit = kWaitLimit);

// A fresh folder under the temporary folder, with blanks in its name, that holds a copy of
// the program and, when asked, of the stand-in perl.exe, so that the program keeps its
// settings file there and the system finds the interpreter in the program's own folder.
// Removed with everything in it at the end.
class ScratchFolder {
public:
    enum class Interpreter { Beside, None };

    explicit ScratchFolder(Interpreter interpreter);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path Program() const { return path_ / L"vantrel.exe"; }
    fs::path Settings() const { return path_ / L"Vantrel.ini"; }

    // Writes `contents` as the file `name` (which may name folders below, made as needed) in
    // the folder and gives its full path.
    fs::path Write(const std::wstring& name, const std::string& contents) const;

private:
    fs::path path_;
};

// The stand-in perl.exe the build made.
fs::path StandInPerl();

// The whole contents of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWhole(const fs::path& file);

// A window's text and class name, read from outside its program.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// Sets the text of a control of another program, as typing it would.
void SetTextOf(HWND window, const std::wstring& text);
// Clicks a button. Posted, since the press may open a modal window in the program.
void Press(HWND button);
// Polls until the window's text is `expected`, for `limit` at most; gives the text last seen.
std::wstring WaitForText(HWND window, const std::wstring& expected,
                         std::chrono::milliseconds limit = kWaitLimit);
// Polls until the window is gone.
bool WaitUntilGone(HWND window);

// The main window's controls, found by their kind and captions.
struct MainWindow {
    HWND window = nullptr;
    HWND path = nullptr;          // the one-line edit box
    HWND option = nullptr;        // the drop-down box
    HWND open = nullptr;          // "&Open"
    HWND check = nullptr;         // "&Check", "&Stop" while a check runs
    HWND close = nullptr;         // "Close(&X)"
    HWND pane = nullptr;          // the visible multi-line pane
    HWND hiddenPane = nullptr;    // the hidden multi-line pane
    HWND status = nullptr;        // beside the pane's label: the running text, then the verdict
    HWND recheckOnSave = nullptr; // the check box "Re-check on save"
    HWND openFolder = nullptr;    // "Open &Folder"
    HWND fileList = nullptr;      // the list of a folder's files, shown during a folder check
};

// The row of a list view that is selected, or -1.
int SelectedRow(HWND list);

// Presses `key` in a control of another program with the keys `held` (VK_CONTROL, VK_SHIFT)
// held down, as the program's shortcuts read them, until `done` says the press had its effect
// (at most kWaitLimit); gives whether it did. The key comes through the program's message loop
// while the keyboard state the test shares with the program has the keys down.
bool PressKeyUntil(HWND control, UINT key, std::initializer_list<BYTE> held,
                   const std::function<bool()>& done);

// The clipboard's text, or nothing when it holds none or cannot be opened.
std::optional<std::wstring> ClipboardText();
void EmptyClipboard();

// Double-clicks line `line` (from 0) of a pane, a little inside its first character. Posted,
// since what the click starts may open a modal window in the program.
void DoubleClickLine(HWND pane, int line);
// Puts the caret at the start of line `line` (from 0) of a pane and presses Ctrl+Enter there:
// the key comes while Ctrl is held in the keyboard state the test shares with the program.
void PressCtrlEnterOnLine(HWND pane, int line);

// A dialog window's buttons (visible ones only) and static texts.
struct DialogContents {
    std::vector<std::pair<int, std::wstring>> buttons; // identifier, caption
    std::vector<std::wstring> texts;
};
DialogContents ContentsOf(HWND dialog);

class RunningProgram {
public:
    // Starts `program` with `arguments` after its own quoted path on the command line, its
    // folder as the current folder, and a PATH of the system's folders only.
    RunningProgram(const fs::path& program, const std::wstring& arguments);
    // Ends the program by force when it is still running.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return static_cast<bool>(process_); }

    // The program's main window (captioned "Vantrel", not a dialog), shown or not; null when
    // there is none.
    HWND FindMainWindow() const;
    // Waits until the main window is shown and gives its controls; nothing when it is not
    // shown in time or lacks one of them.
    std::optional<MainWindow> WaitForMainWindow() const;
    // Waits for a shown dialog window (class #32770) of the program; null when none comes.
    HWND WaitForDialog() const;
    // Waits for the program's end, 20 s at most unless told, and gives its exit code; nothing
    // when it does not end.
    std::optional<DWORD> WaitForExit(DWORD milliseconds = 20000) const;
    // The interpreters (perl.exe) the program started, and those they started in turn, that
    // are still there.
    std::vector<DWORD> RunningInterpreters() const;

    // The text of every cell of a list view of the program, row by row; the column captions.
    // Read through a buffer in the program's memory, since a list view's messages carry
    // pointers that no other process could follow.
    std::vector<std::vector<std::wstring>> ListRows(HWND list) const;
    std::vector<std::wstring> ListColumns(HWND list) const;
    // Selects row `row` of a list view of the program, as a click on it does.
    bool SelectListRow(HWND list, int row) const;

private:
    platform::win32::UniqueHandle process_;
    DWORD id_ = 0;
};

} // namespace vantrel::testing

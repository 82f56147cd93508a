/*
 * Runs the program as a separate process and works its windows from outside, so that a test can
 * act and look as a user would. A test makes a scratch folder, starts the copy in it, waits for
 * the main window or a dialog, and passes the handles it gets to the free functions that read, set
 * and press. Messages that point at a structure need memory inside the program, so the list view
 * calls belong to the class that holds the process handle. Waits poll up to a limit and sent
 * messages carry a timeout, so a hung program yields an empty or marked answer.
 */
#include "program_driver.hpp"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/win32/pane_win32_messages.hpp"
#include "platform/win32/wide_text.hpp"

#include <commctrl.h>
#include <tlhelp32.h>

namespace vantrel::testing {
namespace {

using platform::win32::WideFromUtf8;

constexpr auto kPollInterval = std::chrono::milliseconds(50);
// The same 20000 ms as the default of WaitUntil, in the type the Win32 calls take.
constexpr auto kWaitLimitMs = static_cast<DWORD>(kWaitLimit.count());
// The class the system gives its standard dialogs, message boxes included; it tells a dialog from
// the main window.
constexpr const wchar_t* kDialogClass = L"#32770";

// Ignores case (the TRUE), because Windows treats class, variable and file names so: "Path" equals
// "PATH". The comparison is ordinal, so the user's locale has no say in it.
bool SameName(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The build's files, named by the build in UTF-8.
fs::path BuiltFile(const char* path) {
    return fs::path(WideFromUtf8(path)).make_preferred();
}

// This program's environment but for PATH, which holds the system's folders only, so that
// no interpreter is found on it.
std::wstring ChildEnvironment() {
    // The block is a run of NAME=value strings, each closed by a null, with one more null after
    // the last.
    std::wstring block;
    if (wchar_t* const all = ::GetEnvironmentStringsW()) {
        for (const wchar_t* entry = all; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            // The search starts at index 1 because Windows keeps entries whose own name begins
            // with an equals sign: "=C:=C:\work" gives the name "=C:", where a search from 0 would
            // give an empty one.
            if (SameName(text.substr(0, text.find(L'=', 1)), L"PATH"))
                continue;
            block.append(text);
            block.push_back(L'\0');
        }
        ::FreeEnvironmentStringsW(all);
    }
    wchar_t system[MAX_PATH] = {};
    wchar_t windows[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    ::GetWindowsDirectoryW(windows, MAX_PATH);
    block.append(L"PATH=" + std::wstring(system) + L";" + windows);
    // The first null ends the PATH entry, the second ends the block.
    block.append(2, L'\0');
    return block;
}

// EnumChildWindows goes down through every level, so the edit field inside a drop-down box is
// listed too; ControlsOf has to sort it out.
std::vector<HWND> DescendantsOf(HWND window) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The first top-level window of process `id` that `match` accepts.
HWND FindTopLevel(DWORD id, const std::function<bool(HWND)>& match) {
    // The callback can capture nothing, so all it needs travels through the LPARAM. Holding
    // `match` by reference is enough, as EnumWindows returns only after the last callback.
    struct Search {
        DWORD id;
        const std::function<bool(HWND)>& match;
        HWND found = nullptr;
    } search{id, match};
    ::EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // TRUE goes on to the next window; FALSE, below, stops at the first match.
            if (owner != s.id || !s.match(window))
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A top-level window's caption, read without a message to its program.
std::wstring CaptionOf(HWND window) {
    wchar_t caption[256] = {};
    ::GetWindowTextW(window, caption, static_cast<int>(std::size(caption)));
    return caption;
}

// Reads the window's own style bit. IsWindowVisible would also say no for a control whose parent
// is hidden.
bool Shown(HWND window) {
    return (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The label at the running text's place: its top-left corner, in the window's client area,
// lies below the option box and above the result pane.
bool IsStatusLabel(HWND window, HWND label) {
    RECT place{};
    ::GetWindowRect(label, &place);
    // GetWindowRect answers in screen coordinates, so the corner is converted before it is
    // compared. The upper bounds are exclusive: a corner at (135, 80) matches, one at (135, 100)
    // does not.
    POINT corner{place.left, place.top};
    ::ScreenToClient(window, &corner);
    return corner.y >= 75 && corner.y < 100 && corner.x >= 130 && corner.x < 145;
}

// Sorts each descendant by class, then by caption or place where a class occurs more than once.
// When two controls fit the same field, the later one listed wins.
std::optional<MainWindow> ControlsOf(HWND window) {
    MainWindow found;
    found.window = window;
    for (const HWND child : DescendantsOf(window)) {
        const std::wstring kind = ClassOf(child);
        if (SameName(kind, platform::win32::kPaneClass)) {
            (Shown(child) ? found.pane : found.hiddenPane) = child;
        } else if (SameName(kind, L"Edit")) {
            // The drop-down box's own edit field is part of that box.
            if (!SameName(ClassOf(::GetParent(child)), L"ComboBox"))
                found.path = child;
        } else if (SameName(kind, L"Static")) {
            // The running text's label: the only one below the option box in the top panel.
            if (::GetDlgCtrlID(child) != 0 && IsStatusLabel(window, child))
                found.status = child;
        } else if (SameName(kind, L"ComboBox")) {
            found.option = child;
        } else if (SameName(kind, WC_LISTVIEWW)) {
            found.fileList = child;
        } else if (SameName(kind, L"Button")) {
            // Captions are compared with their ampersands, as the control stores them. The check
            // button is accepted under both of its captions, so the controls can also be gathered
            // while a check runs.
            const std::wstring caption = TextOf(child);
            if (caption == L"&Open")
                found.open = child;
            else if (caption == L"&Check" || caption == L"&Stop")
                found.check = child;
            else if (caption == L"Close(&X)")
                found.close = child;
            else if (caption == L"Re-check on save")
                found.recheckOnSave = child;
            else if (caption == L"Open &Folder")
                found.openFolder = child;
        }
    }
    // One control not found empties the whole result, so a caller never holds a MainWindow with a
    // null handle in it.
    for (const HWND control :
         {found.path, found.option, found.open, found.check, found.close, found.pane,
          found.hiddenPane, found.status, found.recheckOnSave, found.openFolder, found.fileList}) {
        if (control == nullptr)
            return std::nullopt;
    }
    return found;
}

// A buffer in another process's memory, for the messages whose parameters point at memory:
// the control reads and writes it at that address in its own process.
class RemoteBuffer {
public:
    // The process handle is borrowed and must stay open as long as the buffer lives. A failed
    // allocation leaves a null address, which callers test for before the first use.
    RemoteBuffer(HANDLE process, std::size_t bytes)
        : process_(process), address_(::VirtualAllocEx(process, nullptr, bytes,
                                                       MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteBuffer() {
        if (address_ != nullptr)
            ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    // A copy would release the same remote memory twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    // The address `offset` bytes in, as the other process sees it.
    template <class T> T* At(std::size_t offset) const {
        // The result is an address in the other process: pass it in a message or to Write and
        // Read, but never dereference it here.
        return reinterpret_cast<T*>(static_cast<char*>(address_) + offset);
    }
    bool Write(std::size_t offset, const void* bytes, std::size_t size) const {
        return ::WriteProcessMemory(process_, At<char>(offset), bytes, size, nullptr) != FALSE;
    }
    bool Read(std::size_t offset, void* bytes, std::size_t size) const {
        return ::ReadProcessMemory(process_, At<char>(offset), bytes, size, nullptr) != FALSE;
    }

private:
    HANDLE process_;
    void* address_;
};

// Room for a cell's or a caption's text, after the structure that points at it.
constexpr std::size_t kRemoteTextLength = 1024;
// The structure lies at offset 0 and the text at 256, which makes 256 + 1024 * 2 = 2304 bytes in
// all. The assertion below keeps either structure from running into the text.
constexpr std::size_t kRemoteTextOffset = 256;
static_assert(sizeof(LVITEMW) <= kRemoteTextOffset && sizeof(HDITEMW) <= kRemoteTextOffset);
constexpr std::size_t kRemoteBytes = kRemoteTextOffset + kRemoteTextLength * sizeof(wchar_t);

// Sends `message` with the structure `item` copied into `buffer`, its text pointer set to the
// buffer's room for text, and gives the text the control wrote there.
template <class Item>
std::wstring AskForText(const RemoteBuffer& buffer, HWND control, UINT message, WPARAM wParam,
                        Item item) {
    // `item` is a copy, so the caller's structure keeps its own pointer. The pointer set here has
    // meaning only in the control's process.
    item.pszText = buffer.At<wchar_t>(kRemoteTextOffset);
    item.cchTextMax = static_cast<int>(kRemoteTextLength);
    const wchar_t nothing = L'\0';
    DWORD_PTR ignored = 0;
    // The empty text goes in first, because one buffer serves many cells: without it, a control
    // that wrote nothing would seem to repeat the previous cell. The structure must be in place
    // before the message is sent. A failure comes back as marked text, which shows up in a test's
    // comparison.
    if (!buffer.Write(kRemoteTextOffset, &nothing, sizeof nothing) ||
        !buffer.Write(0, &item, sizeof item) ||
        !::SendMessageTimeoutW(control, message, wParam,
                               reinterpret_cast<LPARAM>(buffer.At<Item>(0)), SMTO_ABORTIFHUNG,
                               kWaitLimitMs, &ignored))
        return L"<no answer>";
    std::wstring text(kRemoteTextLength, L'\0');
    if (!buffer.Read(kRemoteTextOffset, text.data(), text.size() * sizeof(wchar_t)))
        return L"<not readable>";
    // The whole room was read; the text ends at its first null.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// Gives 0 on a timeout as well as for a true answer of 0. A pointer in `lParam` must be one the
// other process can follow, such as an address from RemoteBuffer.
DWORD_PTR Ask(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kWaitLimitMs,
                          &result);
    return result;
}

HWND HeaderOf(HWND list) {
    return reinterpret_cast<HWND>(Ask(list, LVM_GETHEADER));
}

// Whether the clipboard could be opened, for as long as the object lives; a program that has
// it open keeps others out a moment.
class OpenClipboardFor {
public:
    OpenClipboardFor() {
        // Tries every 50 ms for two seconds. Whoever makes the object must test it before touching
        // the clipboard.
        WaitUntil(
            [this] {
                open_ = ::OpenClipboard(nullptr) != FALSE;
                return open_;
            },
            std::chrono::seconds(2));
    }
    ~OpenClipboardFor() {
        // Closes only what was opened here.
        if (open_)
            ::CloseClipboard();
    }
    OpenClipboardFor(const OpenClipboardFor&) = delete;
    OpenClipboardFor& operator=(const OpenClipboardFor&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

} // namespace

// The probe runs before the clock is read, so it is asked at least once even with a limit of zero,
// and once more after the last pause. A wait can therefore pass its limit by one pause and the
// probe's own time. The steady clock ignores changes of the system time.
bool WaitUntil(const std::function<bool()>& probe, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (probe())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

ScratchFolder::ScratchFolder(Interpreter interpreter) {
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the folders of one of them: "vantrel program 4321 1", then "vantrel program 4321 2".
    static int made = 0;
    path_ = fs::temp_directory_path() /
            (L"vantrel program " + std::to_wstring(::GetCurrentProcessId()) + L" " +
             std::to_wstring(++made));
    // Process ids are used again, so a folder left by an earlier run may bear this name.
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::copy_file(BuiltFile(VANTREL_PROGRAM_FILE), Program());
    if (interpreter == Interpreter::Beside)
        fs::copy_file(StandInPerl(), path_ / L"perl.exe");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A read-only attribute can keep Windows from deleting a file, so the entries directly in the
    // folder lose theirs first.
    for (const auto& entry : fs::directory_iterator(path_, ignored))
        ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::Write(const std::wstring& name, const std::string& contents) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    // Binary mode keeps line ends as given. The stream is a temporary that closes at the end of
    // this statement, so the file is complete before its path is handed out.
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

fs::path StandInPerl() {
    return BuiltFile(VANTREL_STAND_IN_PERL_FILE);
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream contents;
    // An empty file copies nothing and gives an empty string, which stays distinct from the
    // missing value for a file that could not be opened.
    contents << stream.rdbuf();
    return contents.str();
}

std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kWaitLimitMs,
                               &length))
        return L"<no answer>";
    // One more than the length, since WM_GETTEXT counts the closing null in the size it is given.
    // The system carries this message's text between processes, so a local buffer will do.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                               reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                               kWaitLimitMs, &copied))
        return L"<no answer>";
    // The text may change between the two messages. If it shrank from 5 characters to 3, `copied`
    // cuts it to 3; if it grew, only the first 5 arrive.
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// WM_SETTEXT is carried across processes by the system, so no remote buffer is needed. A timeout
// is not reported; read the text back where it matters.
void SetTextOf(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                          SMTO_ABORTIFHUNG, kWaitLimitMs, &result);
}

void Press(HWND button) {
    ::PostMessageW(button, BM_CLICK, 0, 0);
}

std::wstring WaitForText(HWND window, const std::wstring& expected,
                         std::chrono::milliseconds limit) {
    // Kept outside the probe so that, after a timeout, the caller can compare and show what was
    // there instead.
    std::wstring seen;
    WaitUntil(
        [&] {
            seen = TextOf(window);
            return seen == expected;
        },
        limit);
    return seen;
}

void DoubleClickLine(HWND pane, int line) {
    DWORD_PTR place = 0;
    ::SendMessageTimeoutW(pane, platform::win32::kPanePointOf, static_cast<WPARAM>(line), 0,
                          SMTO_ABORTIFHUNG, kWaitLimitMs, &place);
    // The pane answers with x in the low word and y in the high word. The cast to short keeps a
    // negative place negative: 0xFFF0 is -16, and the click goes to -14.
    const auto x = static_cast<short>(LOWORD(place)) + 2;
    const auto y = static_cast<short>(HIWORD(place)) + 2;
    ::PostMessageW(pane, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
}

void PressCtrlEnterOnLine(HWND pane, int line) {
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(pane, platform::win32::kPaneSetCaret, static_cast<WPARAM>(line), 0,
                          SMTO_ABORTIFHUNG, kWaitLimitMs, &ignored);
    // Attaching the two threads makes them share one keyboard state, so that Ctrl set here is seen
    // as held by the pane's thread. They must be detached again at the end.
    const DWORD mine = ::GetCurrentThreadId();
    const DWORD theirs = ::GetWindowThreadProcessId(pane, nullptr);
    ::AttachThreadInput(mine, theirs, TRUE);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit of a key's byte means that it is down. The key message is sent, not posted, so
    // the pane has handled it, or the wait has run out, before Ctrl is let go below.
    keys[VK_CONTROL] |= 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageTimeoutW(pane, WM_KEYDOWN, VK_RETURN, 1, SMTO_ABORTIFHUNG, kWaitLimitMs, &ignored);
    keys[VK_CONTROL] &= 0x7f;
    ::SetKeyboardState(keys);
    ::AttachThreadInput(mine, theirs, FALSE);
}

int SelectedRow(HWND list) {
    // Starting after index -1 searches from the first row. The unsigned answer is taken back
    // through LRESULT, so that "none" comes out as -1.
    return static_cast<int>(
        static_cast<LRESULT>(Ask(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
}

bool PressKeyUntil(HWND control, UINT key, std::initializer_list<BYTE> held,
                   const std::function<bool()>& done) {
    const DWORD mine = ::GetCurrentThreadId();
    const DWORD theirs = ::GetWindowThreadProcessId(control, nullptr);
    ::AttachThreadInput(mine, theirs, TRUE);
    BYTE before[256] = {};
    ::GetKeyboardState(before);
    BYTE keys[256] = {};
    // The change is made in a copy, so that `before` can put back the exact state afterwards.
    std::copy(std::begin(before), std::end(before), keys);
    for (const BYTE down : held)
        keys[down] |= 0x80;
    ::SetKeyboardState(keys);
    // Bits 16 to 23 hold the scan code and the low word the repeat count: Enter, scan code 0x1C,
    // gives 0x1C0001. The key-up message adds bits 30 and 31, for a key that was down and is now
    // released.
    const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageW(control, WM_KEYDOWN, key, 1 | scan);
    // The key was only posted, so the held keys and the shared state must last until its effect
    // shows. Restoring them sooner could let the program read the key without its modifiers.
    const bool pressed = WaitUntil(done);
    ::PostMessageW(control, WM_KEYUP, key, 1 | scan | (LPARAM{3} << 30));
    ::SetKeyboardState(before);
    ::AttachThreadInput(mine, theirs, FALSE);
    return pressed;
}

std::optional<std::wstring> ClipboardText() {
    const OpenClipboardFor clipboard;
    if (!clipboard)
        return std::nullopt;
    // The handle remains the clipboard's: it is not freed here, and the text is copied out before
    // `clipboard` closes it on return.
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr)
        return std::nullopt;
    const auto* text = static_cast<const wchar_t*>(::GlobalLock(data));
    std::optional<std::wstring> copied;
    if (text != nullptr)
        copied = text;
    ::GlobalUnlock(data);
    return copied;
}

void EmptyClipboard() {
    // Does nothing when the clipboard cannot be opened within the two seconds.
    if (const OpenClipboardFor clipboard; clipboard)
        ::EmptyClipboard();
}

bool WaitUntilGone(HWND window) {
    return WaitUntil([window] { return !::IsWindow(window); });
}

DialogContents ContentsOf(HWND dialog) {
    DialogContents contents;
    // Hidden buttons are skipped, but static texts are taken whether shown or not.
    for (const HWND child : DescendantsOf(dialog)) {
        const std::wstring kind = ClassOf(child);
        if (SameName(kind, L"Button") && Shown(child))
            contents.buttons.emplace_back(::GetDlgCtrlID(child), TextOf(child));
        else if (SameName(kind, L"Static"))
            contents.texts.push_back(TextOf(child));
    }
    return contents;
}

RunningProgram::RunningProgram(const fs::path& program, const std::wstring& arguments) {
    // The quotes keep a path with blanks one argument. CreateProcessW may write into this buffer,
    // so it has to be a modifiable string.
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    std::wstring environment = ChildEnvironment();
    const std::wstring folder = program.parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // On failure the handle stays empty and the id 0, which a test sees through Started().
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(), &startup,
                          &started))
        return;
    ::CloseHandle(started.hThread);
    // While this handle is open the system cannot give the process id to another process, so
    // searches by `id_` stay with this program.
    process_.Reset(started.hProcess);
    id_ = started.dwProcessId;
}

RunningProgram::~RunningProgram() {
    // A wait of zero only asks whether the process still runs. Termination is not immediate, hence
    // the second wait: a running program's file cannot be deleted. Declare the scratch folder
    // before the program, so that it is destroyed after it.
    if (process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_.Get(), 1);
        ::WaitForSingleObject(process_.Get(), kWaitLimitMs);
    }
}

HWND RunningProgram::FindMainWindow() const {
    // The caption is read without a message, so a program too busy to answer is still found.
    return FindTopLevel(id_, [](HWND window) {
        return ClassOf(window) != kDialogClass && CaptionOf(window) == L"Vantrel";
    });
}

std::optional<MainWindow> RunningProgram::WaitForMainWindow() const {
    HWND window = nullptr;
    if (!WaitUntil([&] {
            window = FindMainWindow();
            return window != nullptr && ::IsWindowVisible(window);
        }))
        return std::nullopt;
    // The controls are gathered once, after the wait, and not polled for: one that appears later
    // than the window is counted as lacking.
    return ControlsOf(window);
}

HWND RunningProgram::WaitForDialog() const {
    HWND dialog = nullptr;
    // Each probe sets `dialog` anew, so it is null after a timeout.
    WaitUntil([&] {
        dialog = FindTopLevel(id_, [](HWND window) {
            return ClassOf(window) == kDialogClass && ::IsWindowVisible(window);
        });
        return dialog != nullptr;
    });
    return dialog;
}

std::vector<DWORD> RunningProgram::RunningInterpreters() const {
    std::vector<PROCESSENTRY32W> processes;
    const platform::win32::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more;
         more = ::Process32NextW(snapshot.Get(), &entry))
        processes.push_back(entry);
    // The program's descendants, generation by generation.
    std::set<DWORD> family{id_};
    // The snapshot need not list a parent before its child, so passes repeat until one adds
    // nothing. With program 100 and the entries 300 (parent 200) and 200 (parent 100), the first
    // pass adds 200, the second 300, and the third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const PROCESSENTRY32W& process : processes) {
            if (family.contains(process.th32ParentProcessID) &&
                family.insert(process.th32ProcessID).second)
                grew = true;
        }
    }
    std::vector<DWORD> interpreters;
    for (const PROCESSENTRY32W& process : processes) {
        if (process.th32ProcessID != id_ && family.contains(process.th32ProcessID) &&
            SameName(process.szExeFile, L"perl.exe"))
            interpreters.push_back(process.th32ProcessID);
    }
    return interpreters;
}

std::vector<std::vector<std::wstring>> RunningProgram::ListRows(HWND list) const {
    std::vector<std::vector<std::wstring>> rows;
    // One buffer serves all the cells in turn. If it cannot be allocated the result is empty, just
    // as for a list without rows.
    const RemoteBuffer buffer(process_.Get(), kRemoteBytes);
    if (!buffer)
        return rows;
    const auto count = static_cast<int>(Ask(list, LVM_GETITEMCOUNT));
    const auto columns = static_cast<int>(Ask(HeaderOf(list), HDM_GETITEMCOUNT));
    for (int row = 0; row < count; ++row) {
        std::vector<std::wstring>& cells = rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            // The column goes in the structure, the row in the message's wParam.
            item.iSubItem = column;
            cells.push_back(
                AskForText(buffer, list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), item));
        }
    }
    return rows;
}

std::vector<std::wstring> RunningProgram::ListColumns(HWND list) const {
    std::vector<std::wstring> captions;
    const RemoteBuffer buffer(process_.Get(), kRemoteBytes);
    if (!buffer)
        return captions;
    const HWND header = HeaderOf(list);
    const auto columns = static_cast<int>(Ask(header, HDM_GETITEMCOUNT));
    for (int column = 0; column < columns; ++column) {
        HDITEMW item{};
        // A header fills in only the fields named in the mask; without this flag no caption would
        // be written.
        item.mask = HDI_TEXT;
        captions.push_back(
            AskForText(buffer, header, HDM_GETITEMW, static_cast<WPARAM>(column), item));
    }
    return captions;
}

bool RunningProgram::SelectListRow(HWND list, int row) const {
    const RemoteBuffer buffer(process_.Get(), sizeof(LVITEMW));
    LVITEMW item{};
    // The mask names the state bits to change and `state` gives their new values; other bits of
    // the row stay as they are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    // The order matters: the buffer is tested, then filled, and only then is its address sent to
    // the list.
    return buffer && buffer.Write(0, &item, sizeof item) &&
           Ask(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(buffer.At<LVITEMW>(0))) != 0;
}

std::optional<DWORD> RunningProgram::WaitForExit(DWORD milliseconds) const {
    // A program that never started gives nothing too. Zero milliseconds asks without waiting.
    if (!process_ || ::WaitForSingleObject(process_.Get(), milliseconds) != WAIT_OBJECT_0)
        return std::nullopt;
    // Read only once the end has been seen; for a running process the system would give
    // STILL_ACTIVE (259) instead.
    DWORD code = 0;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

} // namespace vantrel::testing

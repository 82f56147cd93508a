// The real vantrel.exe, started as the shell starts it and driven through its windows: the
// check from the command line and from the Check and Open buttons, the boxes of a missing
// interpreter, the settings file beside the program, the shortcuts of the first start, the
// check again after a save, a message's place opened in the user's editor, and a whole
// folder checked, its rows read from the list, stopped and closed.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/win32/wide_text.hpp"
#include "program_driver.hpp"

namespace vantrel::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using Interpreter = ScratchFolder::Interpreter;

// Scripts the stand-in perl.exe judges by their braces.
constexpr const char* kMissingBraceScript = "sub f {\n    print 1;\n";
constexpr const char* kCleanScript = "print 1;\n";
// Settings as the first close leaves them: no shortcuts are placed at the start.
constexpr const char* kSettledSettings = "[start]\r\noption=-wc\r\n[program]\r\nshortcut=0\r\n";

constexpr int kOpenDialogNameBox = 0x47c; // cmb13
constexpr const wchar_t* kShortcutName = L"perlの文法チェック.lnk";

// A path as the interpreter writes it and the program shows it: through the ANSI code page.
std::wstring ThroughAnsiCodePage(const std::wstring& text) {
    if (text.empty())
        return text;
    const int length = static_cast<int>(text.size());
    const int bytes =
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, ansi.data(), bytes, nullptr, nullptr);
    const int characters = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
    std::wstring back(static_cast<std::size_t>(characters), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, back.data(), characters);
    return back;
}

// What the stand-in writes to its standard error, line by line with CR LF.
std::wstring MissingBraceReport(const std::wstring& script) {
    const std::wstring path = ThroughAnsiCodePage(script);
    const std::wstring at = path + L" line 2";
    return L"Missing right curly or square bracket at " + at + L", at end of line\r\n" +
           L"syntax error at " + at + L", at EOF\r\n" + path + L" had compilation errors.\r\n";
}

std::wstring SyntaxOkReport(const std::wstring& script) {
    return ThroughAnsiCodePage(script) + L" syntax OK\r\n";
}

std::wstring CannotOpenReport(const std::wstring& script) {
    return L"Can't open perl script \"" + ThroughAnsiCodePage(script) +
           L"\": No such file or directory\r\n";
}

std::wstring WithoutBlanks(std::wstring text) {
    std::erase(text, L' ');
    return text;
}

// The value stored under `section` and `key`, or "<absent>".
std::wstring Stored(const fs::path& settings, const wchar_t* section, const wchar_t* key) {
    wchar_t value[4096] = {};
    ::GetPrivateProfileStringW(section, key, L"<absent>", value, 4096, settings.c_str());
    return value;
}

std::vector<std::wstring> SectionsOf(const fs::path& settings) {
    wchar_t names[4096] = {};
    ::GetPrivateProfileSectionNamesW(names, 4096, settings.c_str());
    std::vector<std::wstring> sections;
    for (const wchar_t* name = names; *name != L'\0'; name += std::wcslen(name) + 1)
        sections.emplace_back(name);
    return sections;
}

// The program's shortcut in the user's `folder` (a CSIDL), when the system names that folder
// and it exists.
std::optional<fs::path> ShortcutIn(int folder) {
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, path, folder, FALSE))
        return std::nullopt;
    std::error_code error;
    if (!fs::is_directory(path, error))
        return std::nullopt;
    return fs::path(path) / kShortcutName;
}

// The program's shortcuts in the user's desktop and Send To folders, as they were before the
// test: put back, or removed when there were none, at its end.
class KeptShortcuts {
public:
    KeptShortcuts() {
        for (const int folder : {CSIDL_DESKTOP, CSIDL_SENDTO}) {
            if (const auto link = ShortcutIn(folder))
                kept_.emplace_back(*link, ReadWhole(*link));
        }
    }
    ~KeptShortcuts() {
        for (const auto& [link, bytes] : kept_) {
            std::error_code ignored;
            if (bytes)
                std::ofstream(link, std::ios::binary) << *bytes;
            else
                fs::remove(link, ignored);
        }
    }
    KeptShortcuts(const KeptShortcuts&) = delete;
    KeptShortcuts& operator=(const KeptShortcuts&) = delete;

private:
    std::vector<std::pair<fs::path, std::optional<std::string>>> kept_;
};

class ComScope {
public:
    ComScope() { ::CoInitialize(nullptr); }
    ~ComScope() { ::CoUninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface> using ComRef = std::unique_ptr<Interface, ComRelease>;

struct Link {
    std::wstring target, description, workingDirectory;
};

std::optional<Link> ReadLink(const fs::path& file) {
    IShellLinkW* rawLink = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&rawLink))))
        return std::nullopt;
    const ComRef<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile))))
        return std::nullopt;
    const ComRef<IPersistFile> persisted(rawFile);
    if (FAILED(persisted->Load(file.c_str(), STGM_READ)))
        return std::nullopt;
    wchar_t target[MAX_PATH] = {}, description[MAX_PATH] = {}, folder[MAX_PATH] = {};
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetDescription(description, MAX_PATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    return Link{target, description, folder};
}

class ProgramTest : public ::testing::Test {
protected:
    // Presses Close(&X) and expects the program to end with exit code 0.
    static void CloseAndExpectEnd(const RunningProgram& program, const MainWindow& window) {
        Press(window.close);
        EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    }

    // Answers the launch-failure box with OK and the download question after it with No,
    // checking both; the box belongs to the shown main window `window`.
    static void AnswerLaunchFailure(const RunningProgram& program, HWND window) {
        const HWND box = program.WaitForDialog();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(::IsWindowVisible(window));
        EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
        EXPECT_EQ(TextOf(box), L"（＾＾；");
        const DialogContents failure = ContentsOf(box);
        EXPECT_THAT(failure.texts,
                    Contains(L"perlがインストールされていないかパスが取得できないっす"));
        EXPECT_THAT(failure.buttons, ElementsAre(Pair(IDOK, ::testing::_)));
        Press(::GetDlgItem(box, IDOK));
        ASSERT_TRUE(WaitUntilGone(box));

        const HWND question = program.WaitForDialog();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(TextOf(question), L"確認");
        const DialogContents asked = ContentsOf(question);
        EXPECT_THAT(asked.texts, Contains(L"perlのダウンロードサイトを開きますか"));
        EXPECT_THAT(asked.buttons,
                    UnorderedElementsAre(Pair(IDYES, L"はい(&Y)"), Pair(IDNO, L"いいえ(&N)")));
        // Yes would open the download page in a browser.
        Press(::GetDlgItem(question, IDNO));
        ASSERT_TRUE(WaitUntilGone(question));
    }

    // Every test may start the program for the first time, which places the shortcuts.
    KeptShortcuts shortcuts;
};

// How the window first comes up for a command line: its path box and result pane. The
// folder's name holds blanks.
struct Start {
    std::wstring arguments, path, pane;
};

struct StartCase {
    const char* name;
    Start (*make)(const std::wstring& missingBrace, const std::wstring& clean);
};

const StartCase kStarts[] = {
    {"QuotedPathIsChecked",
     [](const std::wstring& missingBrace, const std::wstring&) {
         return Start{L"\"" + missingBrace + L"\"", missingBrace, MissingBraceReport(missingBrace)};
     }},
    {"UnquotedPathLosesItsBlanks",
     [](const std::wstring&, const std::wstring& clean) {
         const std::wstring joined = WithoutBlanks(clean);
         return Start{clean, joined, CannotOpenReport(joined)};
     }},
    {"NoArgumentChecksNothing",
     [](const std::wstring&, const std::wstring&) {
         return Start{L"", L"", L""};
     }},
    {"EmptyQuotesAreNoArgument",
     [](const std::wstring&, const std::wstring&) {
         return Start{L"\"\"", L"", L""};
     }},
};

class StartUpTest : public ProgramTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, WindowComesUpWithThePathAndItsCheck) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const Start start = GetParam().make(folder.Write(L"syntax_error.pl", kMissingBraceScript),
                                        folder.Write(L"clean.pl", kCleanScript));
    const RunningProgram program(folder.Program(), start.arguments);
    ASSERT_TRUE(program.Started());
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    // The check runs in the shown window.
    EXPECT_EQ(TextOf(window->path), start.path);
    EXPECT_EQ(WaitForText(window->pane, start.pane), start.pane);
    EXPECT_EQ(WaitForText(window->check, L"&Check"), L"&Check");
    EXPECT_EQ(TextOf(window->hiddenPane), L"");
    EXPECT_EQ(TextOf(window->option), L"-wc");
    CloseAndExpectEnd(program, *window);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartUpTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, CheckButtonChecksTheEditedPath) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const std::wstring missingBrace = folder.Write(L"syntax_error.pl", kMissingBraceScript);
    const std::wstring clean = folder.Write(L"clean.pl", kCleanScript);
    const RunningProgram program(folder.Program(), L"\"" + missingBrace + L"\"");
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(WaitForText(window->pane, MissingBraceReport(missingBrace)),
              MissingBraceReport(missingBrace));
    ASSERT_EQ(WaitForText(window->check, L"&Check"), L"&Check");

    SetTextOf(window->path, clean);
    Press(window->check);
    EXPECT_EQ(WaitForText(window->pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
    // A path that names no file is checked all the same.
    const std::wstring missing = folder.Path() / L"no such script.pl";
    SetTextOf(window->path, missing);
    Press(window->check);
    EXPECT_EQ(WaitForText(window->pane, CannotOpenReport(missing)), CannotOpenReport(missing));
    EXPECT_EQ(TextOf(window->hiddenPane), L"");
    CloseAndExpectEnd(program, *window);
}

// No perl.exe beside the program, in its current folder or on its PATH.
TEST_F(ProgramTest, WithoutAnInterpreterTheBoxesComeAndThePanesStayEmpty) {
    const ScratchFolder folder(Interpreter::None);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const std::wstring clean = folder.Write(L"clean.pl", kCleanScript);
    const RunningProgram program(folder.Program(), L"\"" + clean + L"\"");
    ASSERT_TRUE(program.Started());

    // From the start-up check in the shown window, then from the Check button.
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    ASSERT_NO_FATAL_FAILURE(AnswerLaunchFailure(program, window->window));
    EXPECT_EQ(TextOf(window->path), clean);
    EXPECT_EQ(TextOf(window->pane), L"");
    Press(window->check);
    ASSERT_NO_FATAL_FAILURE(AnswerLaunchFailure(program, window->window));
    EXPECT_TRUE(::IsWindowVisible(window->window));
    EXPECT_EQ(TextOf(window->pane), L"");
    EXPECT_EQ(TextOf(window->hiddenPane), L"");
    CloseAndExpectEnd(program, *window);
}

// No perl.exe beside the program or on its PATH: the interpreter the settings name, else the
// one in a usual installation folder, checks the script.
TEST_F(ProgramTest, TheInterpreterIsTheSettingsOrOneInAUsualFolder) {
    const ScratchFolder folder(Interpreter::None);
    const std::wstring clean = folder.Write(L"clean.pl", kCleanScript);
    {
        const fs::path chosen = folder.Path() / L"my perl" / L"perl 5.exe";
        fs::create_directories(chosen.parent_path());
        fs::copy_file(StandInPerl(), chosen);
        folder.Write(L"Vantrel.ini", std::string(kSettledSettings) + "[perl]\r\npath=" +
                                         platform::win32::Utf8FromWide(chosen.wstring()) + "\r\n");
        const RunningProgram program(folder.Program(), L"\"" + clean + L"\"");
        const auto window = program.WaitForMainWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(WaitForText(window->pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
        CloseAndExpectEnd(program, *window);
    }
    const fs::path strawberry = L"C:\\Strawberry\\perl\\bin\\perl.exe";
    if (fs::exists(strawberry))
        GTEST_SKIP() << "this system has a perl in C:\\Strawberry already";
    fs::create_directories(strawberry.parent_path());
    fs::copy_file(StandInPerl(), strawberry);
    struct RemoveStrawberry {
        ~RemoveStrawberry() {
            std::error_code ignored;
            fs::remove_all(L"C:\\Strawberry", ignored);
        }
    } removeStrawberry;
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const RunningProgram program(folder.Program(), L"\"" + clean + L"\"");
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(WaitForText(window->pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
    CloseAndExpectEnd(program, *window);
}

TEST_F(ProgramTest, OpenCancelledChangesNothingConfirmedChecksTheChosenFile) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const std::wstring missingBrace = folder.Write(L"syntax_error.pl", kMissingBraceScript);
    const RunningProgram program(folder.Program(), L"");
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);

    // Returns the dialog that pressing Open shows, after a look at it.
    const auto open = [&] {
        Press(window->open);
        const HWND dialog = program.WaitForDialog();
        if (dialog != nullptr) {
            EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window->window);
            EXPECT_NE(TextOf(dialog), L""); // the system's own title
            EXPECT_NE(::GetDlgItem(dialog, kOpenDialogNameBox), nullptr);
        }
        return dialog;
    };

    HWND dialog = open();
    ASSERT_NE(dialog, nullptr);
    Press(::GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(TextOf(window->path), L"");
    EXPECT_EQ(TextOf(window->pane), L"");

    dialog = open();
    ASSERT_NE(dialog, nullptr);
    SetTextOf(::GetDlgItem(dialog, kOpenDialogNameBox), missingBrace);
    Press(::GetDlgItem(dialog, IDOK));
    ASSERT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(WaitForText(window->path, missingBrace), missingBrace);
    EXPECT_EQ(WaitForText(window->pane, MissingBraceReport(missingBrace)),
              MissingBraceReport(missingBrace));
    CloseAndExpectEnd(program, *window);
}

// Every way of closing stores what the option box shows; the next start shows it again.
struct CloseCase {
    const char* name;
    const wchar_t* option;
    void (*close)(const MainWindow& window);
};

const CloseCase kCloses[] = {
    {"CloseButtonStoresAListEntry", L"-c", [](const MainWindow& window) { Press(window.close); }},
    {"SystemMenuStoresAnEmptyOption", L"",
     [](const MainWindow& window) { ::PostMessageW(window.window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"AltF4StoresTypedText", L"-w -c",
     [](const MainWindow& window) {
         ::PostMessageW(window.window, WM_SYSKEYDOWN, VK_F4, 1 | (LPARAM{1} << 29));
     }},
};

class CloseTest : public ProgramTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, StoresTheOptionAndTheFlagForTheNextStart) {
    const ScratchFolder folder(Interpreter::Beside);
    {
        const RunningProgram first(folder.Program(), L"");
        const auto window = first.WaitForMainWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(TextOf(window->option), L"-wc");
        EXPECT_FALSE(fs::exists(folder.Settings())); // nothing is written at the start
        SetTextOf(window->option, GetParam().option);
        GetParam().close(*window);
        EXPECT_EQ(first.WaitForExit(), std::optional<DWORD>(0));
    }
    EXPECT_EQ(Stored(folder.Settings(), L"start", L"option"), GetParam().option);
    EXPECT_EQ(Stored(folder.Settings(), L"program", L"shortcut"), L"0");
    EXPECT_THAT(SectionsOf(folder.Settings()), ElementsAre(L"start", L"program"));

    const RunningProgram second(folder.Program(), L"");
    const auto window = second.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(TextOf(window->option), GetParam().option);
    CloseAndExpectEnd(second, *window);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

// Ways a settings file cannot be written; each gives what keeps it so while it lives.
struct UnwritableCase {
    const char* name;
    platform::win32::UniqueHandle (*make)(const fs::path& settings);
};

const UnwritableCase kUnwritables[] = {
    {"ReadOnly",
     [](const fs::path& settings) {
         ::SetFileAttributesW(settings.c_str(), FILE_ATTRIBUTE_READONLY);
         return platform::win32::UniqueHandle();
     }},
    // Open in another program that lets others read it but not write it.
    {"InUse",
     [](const fs::path& settings) {
         return platform::win32::UniqueHandle(::CreateFileW(settings.c_str(), GENERIC_READ,
                                                            FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                            FILE_ATTRIBUTE_NORMAL, nullptr));
     }},
};

class UnwritableSettingsTest : public ProgramTest,
                               public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableSettingsTest, CloseReportsItAndTheProgramStillEnds) {
    const ScratchFolder folder(Interpreter::Beside);
    const std::string stored = "[start]\r\noption=-c\r\n[program]\r\nshortcut=0\r\n";
    const fs::path settings = folder.Write(L"Vantrel.ini", stored);
    const auto keeper = GetParam().make(settings);
    if (const platform::win32::UniqueHandle writer(
            ::CreateFileW(settings.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        writer)
        GTEST_SKIP() << "this system lets its user write the file all the same";

    const RunningProgram program(folder.Program(), L"");
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(TextOf(window->option), L"-c");
    SetTextOf(window->option, L"-wc");
    Press(window->close);

    const HWND box = program.WaitForDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), L"Vantrel");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window->window);
    const DialogContents contents = ContentsOf(box);
    EXPECT_THAT(contents.texts, Contains(settings.wstring() + L" に書き込めません."));
    EXPECT_THAT(contents.buttons, ElementsAre(Pair(IDOK, ::testing::_)));
    Press(::GetDlgItem(box, IDOK));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadWhole(settings), stored);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableSettingsTest, ::testing::ValuesIn(kUnwritables),
                         [](const auto& info) { return std::string(info.param.name); });

// Until the first close stores the flag, each start places a shortcut to the program in the
// user's Send To folder, and in the desktop folder where the system has one.
TEST_F(ProgramTest, ShortcutsArePlacedUntilTheFirstClose) {
    const ComScope com;
    const ScratchFolder folder(Interpreter::Beside);
    const auto sendTo = ShortcutIn(CSIDL_SENDTO);
    ASSERT_TRUE(sendTo);
    std::vector<fs::path> links{*sendTo};
    if (const auto desktop = ShortcutIn(CSIDL_DESKTOP))
        links.push_back(*desktop);
    for (const fs::path& link : links) {
        std::error_code ignored;
        fs::remove(link, ignored);
    }

    // A start stopped from outside stores nothing, so the next one places them again.
    struct Run {
        bool placed;
        bool closed;
    };
    for (const auto [placed, closed] : {Run{true, false}, Run{true, true}, Run{false, true}}) {
        const RunningProgram program(folder.Program(), L"");
        const auto window = program.WaitForMainWindow();
        ASSERT_TRUE(window);
        for (const fs::path& link : links) {
            const auto read = ReadLink(link);
            EXPECT_EQ(read.has_value(), placed) << link.wstring();
            if (read) {
                EXPECT_EQ(read->target, folder.Program().wstring()) << link.wstring();
                EXPECT_EQ(read->description, L"") << link.wstring();
                EXPECT_EQ(read->workingDirectory, L"") << link.wstring();
            }
            std::error_code ignored;
            fs::remove(link, ignored);
        }
        if (closed)
            CloseAndExpectEnd(program, *window);
    }
}

// Scripts for checks that the stand-in takes long over or floods with output.
constexpr const char* kHangingScript = "BEGIN { sleep 1e9 }\n";
constexpr const char* kFloodScript = "# STAND-IN-OUTPUT 3000 100000\nprint 1;\n";
constexpr const wchar_t* kStoppedNotice = L"チェックを中止しました。\r\n";

// Whether process `id` has ended, or ends within the wait limit.
bool Ends(DWORD id) {
    const platform::win32::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, id));
    return !process || ::WaitForSingleObject(
                           process.Get(), static_cast<DWORD>(kWaitLimit.count())) == WAIT_OBJECT_0;
}

// What a wait for an interpreter's end says when it did not end.
std::string StillRuns(DWORD interpreter) {
    return "interpreter " + std::to_string(interpreter) + " still runs " +
           std::to_string(kWaitLimit.count() / 1000) + " s after the check was stopped";
}

// The window while a check runs: Check reads Stop, the path, the option and Open take no input,
// the running text counts the seconds.
void ExpectChecking(const MainWindow& window) {
    EXPECT_EQ(WaitForText(window.check, L"&Stop"), L"&Stop");
    EXPECT_TRUE(::IsWindowEnabled(window.check));
    for (const HWND input : {window.path, window.option, window.open})
        EXPECT_FALSE(::IsWindowEnabled(input));
    std::wstring running;
    EXPECT_TRUE(WaitUntil([&] {
        running = TextOf(window.status);
        return running.starts_with(L"チェック中… ") && running.ends_with(L" 秒");
    })) << platform::win32::Utf8FromWide(running);
}

// The window once the check is over: as before it began, with the check's verdict where the
// running text was.
void ExpectIdle(const MainWindow& window, const std::wstring& verdict) {
    EXPECT_EQ(WaitForText(window.check, L"&Check"), L"&Check");
    for (const HWND input : {window.path, window.option, window.open})
        EXPECT_TRUE(::IsWindowEnabled(input));
    EXPECT_EQ(WaitForText(window.status, verdict), verdict);
}

// The program started on a script whose check never ends, its check running in the shown
// window, and the interpreter it runs.
struct HangingCheck {
    ScratchFolder folder{Interpreter::Beside};
    std::unique_ptr<RunningProgram> program;
    std::optional<MainWindow> window;
    std::vector<DWORD> interpreters;
};

void StartHangingCheck(HangingCheck& check) {
    check.folder.Write(L"Vantrel.ini", kSettledSettings);
    const std::wstring hanging = check.folder.Write(L"hanging.pl", kHangingScript);
    check.program =
        std::make_unique<RunningProgram>(check.folder.Program(), L"\"" + hanging + L"\"");
    check.window = check.program->WaitForMainWindow();
    ASSERT_TRUE(check.window);
    ExpectChecking(*check.window);
    ASSERT_TRUE(WaitUntil([&] {
        check.interpreters = check.program->RunningInterpreters();
        return !check.interpreters.empty();
    }));
}

// Ways of stopping a running check.
struct StopCase {
    const char* name;
    void (*stop)(const MainWindow& window);
};

const StopCase kStops[] = {
    {"StopButton", [](const MainWindow& window) { Press(window.check); }},
    {"EscapeInThePane",
     [](const MainWindow& window) { ::PostMessageW(window.pane, WM_KEYDOWN, VK_ESCAPE, 1); }},
    {"EscapeOnTheButton",
     [](const MainWindow& window) { ::PostMessageW(window.check, WM_KEYDOWN, VK_ESCAPE, 1); }},
};

class StopTest : public ProgramTest, public ::testing::WithParamInterface<StopCase> {};

// A check started with the program runs in its shown window; stopping it ends the interpreter
// and says so in the result pane, and the window is as before.
TEST_P(StopTest, EndsTheCheckWithItsNotice) {
    HangingCheck check;
    ASSERT_NO_FATAL_FAILURE(StartHangingCheck(check));
    const MainWindow& window = *check.window;

    GetParam().stop(window);
    EXPECT_EQ(WaitForText(window.pane, kStoppedNotice), kStoppedNotice);
    ExpectIdle(window, L"stopped");
    for (const DWORD interpreter : check.interpreters)
        EXPECT_TRUE(Ends(interpreter)) << StillRuns(interpreter);

    // The window goes on as usual.
    const std::wstring clean = check.folder.Write(L"clean.pl", kCleanScript);
    SetTextOf(window.path, clean);
    Press(window.check);
    EXPECT_EQ(WaitForText(window.pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
    CloseAndExpectEnd(*check.program, window);
}

INSTANTIATE_TEST_SUITE_P(Ways, StopTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

class CloseDuringACheckTest : public ProgramTest,
                              public ::testing::WithParamInterface<CloseCase> {};

// A close while a check runs stops it, and the program ends, having stored its settings as
// any close does, and takes the interpreter with it.
TEST_P(CloseDuringACheckTest, EndsTheProgramAndTheInterpreter) {
    HangingCheck check;
    ASSERT_NO_FATAL_FAILURE(StartHangingCheck(check));
    SetTextOf(check.window->option, GetParam().option);

    GetParam().close(*check.window);
    EXPECT_EQ(check.program->WaitForExit(), std::optional<DWORD>(0))
        << "the program has not ended (or not with exit code 0) " << kWaitLimit.count() / 1000
        << " s after the close";
    EXPECT_EQ(Stored(check.folder.Settings(), L"start", L"option"), GetParam().option);
    EXPECT_EQ(Stored(check.folder.Settings(), L"program", L"shortcut"), L"0");
    for (const DWORD interpreter : check.interpreters)
        EXPECT_TRUE(Ends(interpreter)) << StillRuns(interpreter);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringACheckTest, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

// A script whose check floods standard output (3,000 warning lines and a line of 100,000
// characters) still shows its result, at the start and from Check.
TEST_F(ProgramTest, AFloodOnStandardOutputStillShowsTheResult) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    const std::wstring first = folder.Write(L"flood.pl", kFloodScript);
    const std::wstring second = folder.Write(L"flood again.pl", kFloodScript);

    const RunningProgram program(folder.Program(), L"\"" + first + L"\"");
    const auto window = program.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(WaitForText(window->pane, SyntaxOkReport(first)), SyntaxOkReport(first));

    SetTextOf(window->path, second);
    Press(window->check);
    EXPECT_EQ(WaitForText(window->pane, SyntaxOkReport(second)), SyntaxOkReport(second));
    // The output went to the hidden pane, which never hands it to its control.
    EXPECT_EQ(TextOf(window->hiddenPane), L"");
    ExpectIdle(*window, L"syntax OK");
    CloseAndExpectEnd(program, *window);
}

// Both of the stand-in's messages count as errors, whichever brace is wrong.
constexpr const wchar_t* kBraceErrorsVerdict = L"2 errors";

// Writes `contents` beside `file` and renames it over `file`, as many editors save.
bool ReplaceByRename(const ScratchFolder& folder, const fs::path& file,
                     const std::string& contents) {
    const fs::path written = folder.Write(file.filename().wstring() + L".saving", contents);
    return ::MoveFileExW(written.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// The program started on a script, and its first check's result.
struct StartedCheck {
    fs::path script;
    std::unique_ptr<RunningProgram> program;
    std::optional<MainWindow> window;
};

// Starts the program in `folder` on the script `name` holding `contents`, and waits for
// `report` (made from the script's path) in the pane and `verdict` beside it.
void StartOnScript(const ScratchFolder& folder, const wchar_t* name, const char* contents,
                   std::wstring (*report)(const std::wstring& script), const wchar_t* verdict,
                   StartedCheck& run) {
    run.script = folder.Write(name, contents);
    run.program =
        std::make_unique<RunningProgram>(folder.Program(), L"\"" + run.script.wstring() + L"\"");
    run.window = run.program->WaitForMainWindow();
    ASSERT_TRUE(run.window);
    ASSERT_EQ(WaitForText(run.window->pane, report(run.script)), report(run.script));
    ExpectIdle(*run.window, verdict);
}

// The checked script is checked again after each save, however it is saved, with no press.
TEST_F(ProgramTest, ASavedScriptIsCheckedAgainByItself) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    StartedCheck run;
    ASSERT_NO_FATAL_FAILURE(
        StartOnScript(folder, L"saved.pl", kCleanScript, SyntaxOkReport, L"syntax OK", run));
    const fs::path& script = run.script;
    const MainWindow& window = *run.window;
    EXPECT_EQ(::SendMessageW(window.recheckOnSave, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Rewritten in place.
    folder.Write(script.filename().wstring(), kMissingBraceScript);
    EXPECT_EQ(WaitForText(window.pane, MissingBraceReport(script)), MissingBraceReport(script));
    ExpectIdle(window, kBraceErrorsVerdict);

    // Replaced by a file renamed over it.
    ASSERT_TRUE(ReplaceByRename(folder, script, kCleanScript));
    EXPECT_EQ(WaitForText(window.pane, SyntaxOkReport(script)), SyntaxOkReport(script));
    ExpectIdle(window, L"syntax OK");
    EXPECT_EQ(TextOf(window.path), script.wstring());
    CloseAndExpectEnd(*run.program, window);
}

// With the box cleared saves go unseen, and the next start finds it cleared.
TEST_F(ProgramTest, WithoutRecheckOnSaveASaveChangesNothing) {
    const ScratchFolder folder(Interpreter::Beside);
    folder.Write(L"Vantrel.ini", kSettledSettings);
    {
        StartedCheck run;
        ASSERT_NO_FATAL_FAILURE(
            StartOnScript(folder, L"saved.pl", kCleanScript, SyntaxOkReport, L"syntax OK", run));
        const fs::path& script = run.script;
        const auto& window = run.window;
        Press(window->recheckOnSave);
        ASSERT_TRUE(WaitUntil([&] {
            return ::SendMessageW(window->recheckOnSave, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        }));

        folder.Write(script.filename().wstring(), kMissingBraceScript);
        ASSERT_TRUE(ReplaceByRename(folder, script, kMissingBraceScript));
        // Three times the half second a save takes to be seen.
        EXPECT_FALSE(WaitUntil([&] { return TextOf(window->pane) != SyntaxOkReport(script); },
                               std::chrono::milliseconds(1500)));
        EXPECT_EQ(TextOf(window->status), L"syntax OK");
        CloseAndExpectEnd(*run.program, *window);
    }
    EXPECT_EQ(Stored(folder.Settings(), L"start", L"watch"), L"0");
    const RunningProgram again(folder.Program(), L"");
    const auto window = again.WaitForMainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(::SendMessageW(window->recheckOnSave, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    CloseAndExpectEnd(again, *window);
}

// A brace closed on line 3 that was never opened: the stand-in's messages name that line.
constexpr const char* kUnmatchedBraceScript = "print 1;\nprint 2;\n}\n";
constexpr int kUnmatchedBraceLine = 3;

std::wstring UnmatchedBraceReport(const std::wstring& script) {
    const std::wstring path = ThroughAnsiCodePage(script);
    const std::wstring at = path + L" line " + std::to_wstring(kUnmatchedBraceLine);
    return L"Unmatched right curly bracket at " + at + L", at end of line\r\n" +
           L"syntax error at " + at + L", near \"}\"\r\n" + path + L" had compilation errors.\r\n";
}

// The NUL-ended arguments the arguments helper writes down.
std::string ArgumentsReport(const std::vector<std::wstring>& arguments) {
    std::string report;
    for (const std::wstring& argument : arguments) {
        report += platform::win32::Utf8FromWide(argument);
        report.push_back('\0');
    }
    return report;
}

std::string EditorSettings(const std::wstring& command) {
    return std::string(kSettledSettings) +
           "[editor]\r\ncommand=" + platform::win32::Utf8FromWide(command) + "\r\n";
}

// The program started in `folder` with `command` as its editor, on a script with an unmatched
// brace, its check shown.
void StartWithEditor(const ScratchFolder& folder, const std::wstring& command, StartedCheck& run) {
    folder.Write(L"Vantrel.ini", EditorSettings(command));
    StartOnScript(folder, L"unmatched.pl", kUnmatchedBraceScript, UnmatchedBraceReport,
                  kBraceErrorsVerdict, run);
}

// Ways of choosing a line of the result pane.
struct ChooseCase {
    const char* name;
    void (*choose)(HWND pane, int line);
};

const ChooseCase kChooses[] = {
    {"DoubleClick", DoubleClickLine},
    {"CtrlEnter", PressCtrlEnterOnLine},
};

class OpenAtLineTest : public ProgramTest, public ::testing::WithParamInterface<ChooseCase> {};

// A message's place opens in the editor the settings name, started with the file and the
// line put in; a line that names no place starts nothing.
TEST_P(OpenAtLineTest, StartsTheEditorOnTheMessagesFileAndLine) {
    const ScratchFolder folder(Interpreter::Beside);
    const fs::path report = folder.Path() / L"editor arguments.txt";
    const fs::path editor =
        fs::path(platform::win32::WideFromUtf8(VANTREL_ARGUMENTS_HELPER_FILE)).make_preferred();
    StartedCheck run;
    ASSERT_NO_FATAL_FAILURE(StartWithEditor(
        folder, L"\"" + editor.wstring() + L"\" \"" + report.wstring() + L"\" \"%f\" %l", run));
    const std::string expected =
        ArgumentsReport({ThroughAnsiCodePage(run.script), std::to_wstring(kUnmatchedBraceLine)});

    // Both messages name the place; the second is chosen.
    GetParam().choose(run.window->pane, 1);
    std::optional<std::string> written;
    EXPECT_TRUE(WaitUntil([&] {
        written = ReadWhole(report);
        return written.has_value();
    })) << "the editor did not write its arguments";
    EXPECT_EQ(written, expected);

    // The verdict line "... had compilation errors." names none.
    ASSERT_TRUE(fs::remove(report));
    GetParam().choose(run.window->pane, 2);
    EXPECT_FALSE(WaitUntil([&] { return fs::exists(report); }, std::chrono::seconds(1)));
    // The pane is as it was: the choice typed nothing into it.
    EXPECT_EQ(TextOf(run.window->pane), UnmatchedBraceReport(run.script));
    CloseAndExpectEnd(*run.program, *run.window);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenAtLineTest, ::testing::ValuesIn(kChooses),
                         [](const auto& info) { return std::string(info.param.name); });

// An editor that cannot be started is reported in a box; the window goes on.
TEST_F(ProgramTest, AnEditorThatCannotStartIsReported) {
    const ScratchFolder folder(Interpreter::Beside);
    const fs::path editor = folder.Path() / L"no such editor.exe";
    StartedCheck run;
    ASSERT_NO_FATAL_FAILURE(
        StartWithEditor(folder, L"\"" + editor.wstring() + L"\" \"%f\" %l", run));

    DoubleClickLine(run.window->pane, 0);
    const HWND box = run.program->WaitForDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box), L"Vantrel");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), run.window->window);
    const DialogContents contents = ContentsOf(box);
    EXPECT_THAT(contents.texts, Contains(::testing::HasSubstr(L"エディタ " + editor.wstring() +
                                                              L" を起動できませんでした。")));
    EXPECT_THAT(contents.buttons, ElementsAre(Pair(IDOK, ::testing::_)));
    Press(::GetDlgItem(box, IDOK));
    ASSERT_TRUE(WaitUntilGone(box));

    // The window goes on as usual.
    const std::wstring clean = folder.Write(L"clean.pl", kCleanScript);
    SetTextOf(run.window->path, clean);
    Press(run.window->check);
    EXPECT_EQ(WaitForText(run.window->pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
    CloseAndExpectEnd(*run.program, *run.window);
}

// --- a whole folder -----------------------------------------------------------------------

// A script the stand-in warns about at line 2 and still finds OK.
constexpr const char* kWarningScript = "print 1;\n\"STAND-IN-WARNING\";\n";
// A script whose check starts another interpreter and never ends, nor does that one.
constexpr const char* kSpawningHangScript = "BEGIN { system 'perl -e sleep' }\n";

std::wstring WarningReport(const std::wstring& script) {
    const std::wstring path = ThroughAnsiCodePage(script);
    return L"Useless use of a constant (\"STAND-IN-WARNING\") in void context at " + path +
           L" line 2.\r\n" + path + L" syntax OK\r\n";
}

using Rows = std::vector<std::vector<std::wstring>>;

// A folder of scripts below the scratch folder: each Perl file gets a row, by path; a file of
// another kind and a folder whose name starts with a dot get none.
struct ScriptFolder {
    explicit ScriptFolder(const ScratchFolder& scratch) : path(scratch.Path() / L"scripts") {
        scratch.Write(L"scripts\\broken.pl", kMissingBraceScript);
        scratch.Write(L"scripts\\clean.pl", kCleanScript);
        scratch.Write(L"scripts\\tools\\run", "#!/usr/bin/perl\nprint 1;\n");
        scratch.Write(L"scripts\\tools\\unmatched.pl", kUnmatchedBraceScript);
        scratch.Write(L"scripts\\warned.pl", kWarningScript);
        scratch.Write(L"scripts\\notes.txt", kCleanScript);
        scratch.Write(L"scripts\\.hidden\\skipped.pl", kCleanScript);
    }
    fs::path File(const wchar_t* name) const { return path / name; }

    fs::path path;
    const Rows rows = {{L"broken.pl", kBraceErrorsVerdict},
                       {L"clean.pl", L"syntax OK"},
                       {L"tools\\run", L"syntax OK"},
                       {L"tools\\unmatched.pl", kBraceErrorsVerdict},
                       {L"warned.pl", L"syntax OK, 1 warning"}};
    const std::wstring totals = L"5 files: 2 OK, 1 with warnings, 2 with errors";
};

// The program started on a folder, its check over.
struct CheckedFolder {
    ScratchFolder scratch{Interpreter::Beside};
    ScriptFolder scripts{scratch};
    std::unique_ptr<RunningProgram> program;
    std::optional<MainWindow> window;
};

// Ways of naming a folder to check.
struct FolderStartCase {
    const char* name;
    void (*start)(CheckedFolder& checked);
};

const FolderStartCase kFolderStarts[] = {
    {"CommandLine",
     [](CheckedFolder& checked) {
         checked.program = std::make_unique<RunningProgram>(
             checked.scratch.Program(), L"\"" + checked.scripts.path.wstring() + L"\"");
         checked.window = checked.program->WaitForMainWindow();
     }},
    {"PathBoxAndCheck",
     [](CheckedFolder& checked) {
         checked.program = std::make_unique<RunningProgram>(checked.scratch.Program(), L"");
         checked.window = checked.program->WaitForMainWindow();
         if (!checked.window)
             return;
         EXPECT_FALSE(::IsWindowVisible(checked.window->fileList));
         SetTextOf(checked.window->path, checked.scripts.path);
         Press(checked.window->check);
     }},
};

void CheckFolder(const FolderStartCase& way, CheckedFolder& checked) {
    checked.scratch.Write(L"Vantrel.ini", kSettledSettings);
    way.start(checked);
    ASSERT_TRUE(checked.window);
    const std::wstring& totals = checked.scripts.totals;
    ASSERT_EQ(WaitForText(checked.window->status, totals), totals);
    ASSERT_EQ(WaitForText(checked.window->check, L"&Check"), L"&Check");
}

class FolderCheckTest : public ProgramTest,
                        public ::testing::WithParamInterface<FolderStartCase> {};

// However the folder is named, every Perl file under it is checked and listed with its
// verdict, and the totals stand beside the pane's label.
TEST_P(FolderCheckTest, ListsEveryFileWithItsVerdictAndTheTotals) {
    CheckedFolder checked;
    ASSERT_NO_FATAL_FAILURE(CheckFolder(GetParam(), checked));
    const MainWindow& window = *checked.window;
    EXPECT_TRUE(::IsWindowVisible(window.fileList));
    EXPECT_THAT(checked.program->ListColumns(window.fileList), ElementsAre(L"File", L"Verdict"));
    EXPECT_EQ(checked.program->ListRows(window.fileList), checked.scripts.rows);
    EXPECT_EQ(TextOf(window.path), checked.scripts.path.wstring());
    EXPECT_TRUE(checked.program->RunningInterpreters().empty());

    // Naming a file leaves the folder.
    const std::wstring clean = checked.scripts.File(L"clean.pl");
    SetTextOf(window.path, clean);
    Press(window.check);
    EXPECT_EQ(WaitForText(window.pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));
    ExpectIdle(window, L"syntax OK");
    EXPECT_FALSE(::IsWindowVisible(window.fileList));
    CloseAndExpectEnd(*checked.program, window);
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderCheckTest, ::testing::ValuesIn(kFolderStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// A row's messages show in the pane when it is selected; F8 and Shift+F8 go to the next and
// the previous file with messages, round the end; Ctrl+Shift+R copies the report.
TEST_F(ProgramTest, AFoldersRowsShowTheirMessagesAndTheReportIsCopied) {
    CheckedFolder checked;
    ASSERT_NO_FATAL_FAILURE(CheckFolder(kFolderStarts[0], checked));
    const MainWindow& window = *checked.window;
    const RunningProgram& program = *checked.program;
    const std::wstring broken = checked.scripts.File(L"broken.pl");
    const std::wstring clean = checked.scripts.File(L"clean.pl");
    const std::wstring unmatched = checked.scripts.File(L"tools\\unmatched.pl");
    const std::wstring warned = checked.scripts.File(L"warned.pl");

    ASSERT_TRUE(program.SelectListRow(window.fileList, 1));
    EXPECT_EQ(WaitForText(window.pane, SyntaxOkReport(clean)), SyntaxOkReport(clean));

    struct Step {
        const char* keys;
        std::initializer_list<BYTE> held;
        int row;
        std::wstring pane;
    };
    const Step steps[] = {{"F8", {}, 3, UnmatchedBraceReport(unmatched)},
                          {"F8", {}, 4, WarningReport(warned)},
                          {"F8", {}, 0, MissingBraceReport(broken)},
                          {"Shift+F8", {VK_SHIFT}, 4, WarningReport(warned)}};
    for (const Step& step : steps) {
        EXPECT_TRUE(PressKeyUntil(window.fileList, VK_F8, step.held,
                                  [&] { return SelectedRow(window.fileList) == step.row; }))
            << step.keys << " did not select row " << step.row;
        EXPECT_EQ(WaitForText(window.pane, step.pane), step.pane);
    }
    // The status keeps the folder's totals.
    EXPECT_EQ(TextOf(window.status), checked.scripts.totals);

    EmptyClipboard();
    std::optional<std::wstring> copied;
    EXPECT_TRUE(PressKeyUntil(window.pane, 'R', {VK_CONTROL, VK_SHIFT}, [&] {
        copied = ClipboardText();
        return copied.has_value();
    })) << "nothing came on the clipboard";
    EXPECT_EQ(copied, L"broken.pl\t2 errors\r\nclean.pl\tsyntax OK\r\ntools\\run\tsyntax OK\r\n"
                      L"tools\\unmatched.pl\t2 errors\r\n"
                      L"warned.pl\tsyntax OK, 1 warning\r\n");
    CloseAndExpectEnd(program, window);
}

// The program started on a folder of scripts whose checks never end and start an interpreter
// of their own, the checks running, and every interpreter that runs.
struct HangingFolder {
    static constexpr int kScripts = 3;
    ScratchFolder scratch{Interpreter::Beside};
    fs::path path = scratch.Path() / L"hanging";
    std::unique_ptr<RunningProgram> program;
    std::optional<MainWindow> window;
    std::vector<DWORD> interpreters;
};

void StartHangingFolder(HangingFolder& folder) {
    folder.scratch.Write(L"Vantrel.ini", kSettledSettings);
    for (int i = 1; i <= HangingFolder::kScripts; ++i)
        folder.scratch.Write(L"hanging\\hang " + std::to_wstring(i) + L".pl", kSpawningHangScript);
    folder.program = std::make_unique<RunningProgram>(folder.scratch.Program(),
                                                      L"\"" + folder.path.wstring() + L"\"");
    folder.window = folder.program->WaitForMainWindow();
    ASSERT_TRUE(folder.window);
    EXPECT_EQ(WaitForText(folder.window->check, L"&Stop"), L"&Stop");
    // As many checks at once as there are processors, each with its interpreter's own.
    const auto atOnce = std::min<std::size_t>(HangingFolder::kScripts,
                                              std::max(1u, std::thread::hardware_concurrency()));
    ASSERT_TRUE(WaitUntil([&] {
        folder.interpreters = folder.program->RunningInterpreters();
        return folder.interpreters.size() == 2 * atOnce;
    })) << folder.interpreters.size()
        << " interpreters run, not " << 2 * atOnce;
    EXPECT_EQ(TextOf(folder.window->status), L"チェック中… 0 / 3");
    // The rows of the checks under way say so; the others wait their turn.
    Rows rows;
    EXPECT_TRUE(WaitUntil([&] {
        rows = folder.program->ListRows(folder.window->fileList);
        const auto checking = std::count_if(
            rows.begin(), rows.end(), [](const auto& row) { return row.at(1) == L"checking…"; });
        const auto waiting = std::count_if(rows.begin(), rows.end(),
                                           [](const auto& row) { return row.at(1) == L"waiting"; });
        return static_cast<std::size_t>(checking) == atOnce &&
               static_cast<std::size_t>(checking + waiting) == rows.size();
    })) << ::testing::PrintToString(rows);
}

class FolderStopTest : public ProgramTest, public ::testing::WithParamInterface<StopCase> {};

// Stop ends every check of a folder and what each started; the rows that were not done read
// "not checked".
TEST_P(FolderStopTest, EndsEveryCheckAndWhatItStarted) {
    HangingFolder folder;
    ASSERT_NO_FATAL_FAILURE(StartHangingFolder(folder));
    const MainWindow& window = *folder.window;

    GetParam().stop(window);
    ExpectIdle(window, L"3 files: 0 OK, 0 with warnings, 0 with errors, 3 not checked");
    for (const DWORD interpreter : folder.interpreters)
        EXPECT_TRUE(Ends(interpreter)) << StillRuns(interpreter);
    EXPECT_TRUE(folder.program->RunningInterpreters().empty());
    EXPECT_EQ(folder.program->ListRows(window.fileList), (Rows{{L"hang 1.pl", L"not checked"},
                                                               {L"hang 2.pl", L"not checked"},
                                                               {L"hang 3.pl", L"not checked"}}));
    CloseAndExpectEnd(*folder.program, window);
}

INSTANTIATE_TEST_SUITE_P(Ways, FolderStopTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A close during a folder check stops it, and the program ends with every interpreter.
TEST_F(ProgramTest, ACloseDuringAFolderCheckEndsEveryInterpreter) {
    HangingFolder folder;
    ASSERT_NO_FATAL_FAILURE(StartHangingFolder(folder));
    Press(folder.window->close);
    EXPECT_EQ(folder.program->WaitForExit(), std::optional<DWORD>(0));
    for (const DWORD interpreter : folder.interpreters)
        EXPECT_TRUE(Ends(interpreter)) << StillRuns(interpreter);
}

} // namespace
} // namespace vantrel::testing

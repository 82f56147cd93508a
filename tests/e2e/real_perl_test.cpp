// The check against the installed perl: the result pane holds exactly what `perl -wc`
// writes to its standard error, whatever the script's path looks like.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Unit1.hpp"
#include "core/texts.hpp"
#include "platform/headless/headless.hpp"
#include "scratch_home.hpp"

namespace fs = std::filesystem;

namespace vantrel::testing {
namespace {

// Standard error of `perl <option> <path>` run by the test itself through the shell.
std::string PerlStandardError(const std::string& option, const fs::path& path,
                              const fs::path& scratch) {
    const fs::path errFile = scratch / "perl-stderr.txt";
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command =
        "perl " + option + " " + quoted + " >/dev/null 2>'" + errFile.string() + "'";
    (void)std::system(command.c_str());
    std::ifstream in(errFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(errFile);
    return text.str();
}

class RealPerlTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        Application->DestroyForms();
        Application->Title = texts::kApplicationTitle;
        Application->CreateForm(Form1);
        // One folder per test: the tests may run in parallel processes.
        dir = fs::temp_directory_path() /
              (std::string("vantrel e2e ") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " +
               std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        Application->DestroyForms();
        Form1 = nullptr;
        fs::remove_all(dir);
    }
    std::string Check(const fs::path& script, const std::string& option = "-wc") {
        Form1->ComboBox1->SetText(option);
        Form1->Edit2->SetText(script.string());
        Application->Dispatch([] { Form1->Button1->Click(); });
        return Form1->Memo3->Text();
    }
    fs::path dir;
    ScratchHome home{"vantrel-e2e-home"};
};

TEST_F(RealPerlTest, ResultPaneHoldsTheInterpretersStandardErrorForEachExample) {
    for (const char* name : {"clean.pl", "warnings.pl", "syntax_error.pl"}) {
        const fs::path script = fs::path(VANTREL_EXAMPLES_DIR) / name;
        for (const char* option : {"-wc", "-c"}) {
            const std::string expected = PerlStandardError(option, script, dir);
            ASSERT_FALSE(expected.empty()) << name;
            EXPECT_EQ(Check(script, option), expected) << name << " " << option;
        }
    }
    EXPECT_TRUE(headless::GetState().shown.empty());
}

// The verdict and the line colours of each example, with the interpreter's own catalogue
// (found by asking this perl where its library is).
TEST_F(RealPerlTest, EachExamplesVerdictAndColoursComeFromThisPerlsCatalogue) {
    using C = TTextColour;
    struct Case {
        const char* name;
        std::string summary;
        TTextColour colour;
        std::vector<TTextColour> lines;
    };
    const Case cases[] = {
        {"clean.pl", "syntax OK", C::Green, {}},
        {"warnings.pl", "syntax OK, 2 warnings", C::Amber, {C::Amber, C::Amber}},
        {"errors_and_warnings.pl", "1 error, 1 warning", C::Red, {C::Amber, C::Red}},
    };
    for (const Case& c : cases) {
        Check(fs::path(VANTREL_EXAMPLES_DIR) / c.name);
        EXPECT_EQ(Form1->StatusLabel->Text(), c.summary) << c.name;
        EXPECT_EQ(Form1->StatusLabel->FontColour, c.colour) << c.name;
        const auto& colours = headless::GetState().lineColours;
        const auto found = colours.find(Form1->Memo3);
        EXPECT_EQ(found == colours.end() ? std::vector<TTextColour>{} : found->second, c.lines)
            << c.name;
    }
    EXPECT_TRUE(headless::GetState().shown.empty());
}

TEST_F(RealPerlTest, PathsWithBlanksQuotesAndJapaneseReachTheInterpreterWhole) {
    for (const char* name : {"with blank.pl", "日本語 スクリプト.pl", "quote\"d.pl", "-wc.pl"}) {
        const fs::path script = dir / name;
        std::ofstream(script) << "print 1\n";
        const std::string result = Check(script);
        EXPECT_EQ(result, script.string() + " syntax OK\n") << name;
    }
}

// A relative name that reads like perl's options ("-e<code>") is checked as a file; its text
// never runs.
TEST_F(RealPerlTest, ScriptNamedLikeAnOptionIsCheckedNotRun) {
    const std::string name = "-eBEGIN{print STDERR q{INJECTED}}.pl";
    std::ofstream(dir / name) << "print 1\n";
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const std::string result = Check(name);
    fs::current_path(previous);
    // Taken as options, the name would have perl print INJECTED and check "-e" instead. The
    // check runs in the script's own folder, so it is given the path made absolute.
    EXPECT_EQ(result, (dir / name).string() + " syntax OK\n");
}

// A zero byte on standard error shows as U+2400; the syntax error after it is still seen.
TEST_F(RealPerlTest, ZeroByteInTheOutputHidesNothingAfterIt) {
    const fs::path script = dir / "zero.pl";
    std::ofstream(script) << "BEGIN { print STDERR qq{before\\0after\\n} }\nsub {\n";
    const std::string result = Check(script);
    EXPECT_EQ(result.rfind("before\u2400after\n", 0), 0u) << result;
    EXPECT_NE(result.find("had compilation errors"), std::string::npos) << result;
}

// The id a script wrote to `file`, once the whole number is there; 0 before.
pid_t IdIn(const fs::path& file) {
    pid_t id = 0;
    std::ifstream(file) >> id;
    return id;
}

// Whether no process has the id `id` any more: it has ended and been reaped.
bool Gone(pid_t id) {
    return ::kill(id, 0) != 0 && errno == ESRCH;
}

// Scripts that hold the interpreter for ever: a FIFO that nobody writes (perl waits for a
// writer), /dev/zero (perl reads without end), a BEGIN block that sleeps, and one that first
// forks a daemon into a session of its own. Stop ends each, the pane shows the notice, and
// nothing of the check is left running: neither the interpreter nor the daemon is there once
// the check is over.
TEST_F(RealPerlTest, StopEndsAnInterpreterThatWouldNeverEnd) {
    const fs::path fifo = dir / "never written.pl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each id is written whole under another name, then renamed, so that it is read whole.
    const fs::path perlId = dir / "perl.id";
    const fs::path daemonId = dir / "daemon.id";
    const auto writeId = [](const fs::path& file) {
        return "open my $f, '>', q{" + file.string() + ".new} or die; print $f $$; close $f; " +
               "rename q{" + file.string() + ".new}, q{" + file.string() + "} or die; ";
    };
    const fs::path sleeper = dir / "sleeps.pl";
    std::ofstream(sleeper) << "BEGIN { " << writeId(perlId) << "sleep 600 }\n";
    const fs::path forker = dir / "forks a daemon.pl";
    std::ofstream(forker) << "use POSIX ();\n"
                          << "BEGIN {\n"
                          << "    my $pid = fork;\n"
                          << "    die unless defined $pid;\n"
                          << "    if ($pid == 0) { POSIX::setsid(); " << writeId(daemonId)
                          << "sleep 600; POSIX::_exit(0) }\n"
                          << "    " << writeId(perlId) << "sleep 600;\n"
                          << "}\n";
    struct Case {
        fs::path script;
        std::vector<fs::path> idFiles; // Stop comes once each holds an id; none: a little later
    };
    for (const Case& c : {Case{fifo, {}}, Case{"/dev/zero", {}}, Case{sleeper, {perlId}},
                          Case{forker, {perlId, daemonId}}}) {
        SCOPED_TRACE(c.script.string());
        for (const fs::path& file : c.idFiles) {
            fs::remove(file);
        }
        const auto start = std::chrono::steady_clock::now();
        headless::GetState().pendingEvents = [&] {
            const bool ready =
                c.idFiles.empty()
                    ? std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)
                    : std::all_of(c.idFiles.begin(), c.idFiles.end(),
                                  [](const fs::path& file) { return IdIn(file) > 0; });
            if (ready && Form1->Checking())
                Form1->Button1->Click();
        };
        const std::string result = Check(c.script);
        headless::GetState().pendingEvents = nullptr;
        const std::string notice = std::string(texts::kCheckStoppedNotice) + "\n";
        ASSERT_GE(result.size(), notice.size());
        EXPECT_EQ(result.substr(result.size() - notice.size()), notice) << result;
        EXPECT_FALSE(Form1->Checking());
        for (const fs::path& file : c.idFiles) {
            EXPECT_TRUE(Gone(IdIn(file))) << file << " names a process still there";
        }
    }
    EXPECT_TRUE(headless::GetState().shown.empty());
}

TEST_F(RealPerlTest, MissingScriptShowsTheInterpretersComplaint) {
    const fs::path script = dir / "no such file.pl";
    const std::string result = Check(script);
    EXPECT_EQ(result, PerlStandardError("-wc", script, dir));
    EXPECT_NE(result.find("no such file.pl"), std::string::npos);
}

TEST_F(RealPerlTest, NoInterpreterOnThePathOffersTheDownload) {
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);
    Form1->Memo3->SetText("unchanged");
    Check(fs::path(VANTREL_EXAMPLES_DIR) / "clean.pl");
    setenv("PATH", saved.c_str(), 1);
    const auto& shown = headless::GetState().shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, texts::kLaunchFailedMessage);
    EXPECT_EQ(shown[1].text, texts::kDownloadQuestion);
    EXPECT_EQ(Form1->Memo3->Text(), "unchanged");
}

} // namespace
} // namespace vantrel::testing

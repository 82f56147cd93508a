// A check in the real Qt window (offscreen), from the click to the panes filled, against
// running the interpreter directly (posix_spawnp, both pipes drained, waitpid) on the same
// script, in interleaved rounds compared by the median of the per-round ratios. The scripts
// are made here: many warnings, and one very long line on standard output.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include "Unit1.hpp"
#include "direct_run.hpp"
#include "longest_stall.hpp"
#include "options.hpp"
#include "platform/qt/widget_peer_qt.hpp"
#include "process_memory.hpp"
#include "report.hpp"
#include "steady_settings.hpp"

namespace {

using namespace vantrel;
namespace fs = std::filesystem;

// A script whose every line is a constant in void context: one warning per line.
fs::path WarningsScript(const fs::path& folder, std::size_t warnings) {
    const fs::path path = folder / ("warnings-" + std::to_string(warnings) + ".pl");
    std::ofstream script(path);
    for (std::size_t i = 0; i < warnings; ++i)
        script << "\"w\";\n";
    return path;
}

// A script that prints one line of `length` characters to standard output (or to standard
// error) at compile time.
fs::path LongLineScript(const fs::path& folder, std::size_t length, bool toError = false) {
    const fs::path path =
        folder / ((toError ? "long-error-line-" : "long-line-") + std::to_string(length) + ".pl");
    std::ofstream(path) << "BEGIN { print " << (toError ? "STDERR " : "") << "'x' x " << length
                        << ", \"\\n\" }\n";
    return path;
}

void PressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// The window's longest stall while it checks `script` and shows what came, over `rounds`
// checks: the worst of them.
void LongestStallRow(const std::string& name, const fs::path& script, std::size_t rounds) {
    Form1->ComboBox1->SetText("-wc");
    Form1->Edit2->SetText(script.string());
    double worst = 0;
    for (std::size_t round = 0; round < rounds; ++round) {
        Form1->Memo3->SetText({});
        worst = std::max(worst, bench::LongestStall([] {
                             Form1->Button1->Click();
                             // The pane painted, at its start and at its far end.
                             Application->ProcessMessages();
                             auto* pane = platform::qt::WidgetOf(Form1->Memo3);
                             PressKey(pane, Qt::Key_End, Qt::ControlModifier);
                             PressKey(pane, Qt::Key_Up);
                             PressKey(pane, Qt::Key_End);
                             pane->repaint();
                         }));
    }
    bench::PrintRow({"Qt window: longest stall, " + name + ", ms", bench::Milliseconds(worst),
                     "100 ms", worst * 1e3, 100, true});
}

void Compare(const std::string& name, const fs::path& script, std::size_t rounds) {
    Form1->ComboBox1->SetText("-wc");
    Form1->Edit2->SetText(script.string());
    const bench::DirectRun direct = bench::RunDirectly("-wc", script.string());

    bench::Samples click, reference;
    bench::RunRounds(
        1, rounds,
        {
            [&](bool measure) {
                Form1->Memo3->SetText({});
                Form1->Memo2->SetText({});
                const double seconds = bench::TimeSeconds([&] {
                    Form1->Button1->Click();
                    Application->ProcessMessages(); // the pane painted
                });
                if (Form1->Memo3->Text() != direct.pane) {
                    throw std::runtime_error(
                        "the window did not show the interpreter's messages for " + name);
                }
                if (measure)
                    click.Add(seconds);
            },
            [&](bool measure) {
                const double seconds =
                    bench::TimeSeconds([&] { bench::SpawnAndCollect(direct.arguments); });
                if (measure)
                    reference.Add(seconds);
            },
        });
    bench::PrintRow({"Qt window: " + name + " vs perl -wc", bench::Milliseconds(click.Median()),
                     bench::Milliseconds(reference.Median()), bench::PairedRatio(click, reference),
                     1.15, true});
    bench::PrintDetail("Qt window " + name, click);
    bench::PrintDetail("perl -wc " + name + " direct", reference);
}

std::string MiB(long long bytes) {
    return bench::Mebibytes(static_cast<double>(bytes));
}

// A check whose warnings fill `bytes` of standard error, in the window: the peak of the
// process's memory over its idle size against the bytes, and what it keeps once the next,
// small check has shown.
void CompareMemory(const fs::path& folder, std::size_t bytes, const fs::path& small) {
    // One warning's line, to know how many make the bytes.
    const auto errorBytes = [&](std::size_t warnings) {
        return bench::RunDirectly("-wc", WarningsScript(folder, warnings).string())
            .collected.error.Size();
    };
    // The large script's longer name makes each of its lines a few bytes longer: kept under
    // the bytes, and so under the pane's capacity.
    const std::size_t lineBytes = errorBytes(2) - errorBytes(1) + 8;
    const fs::path large = WarningsScript(folder, bytes / lineBytes);
    auto check = [](const fs::path& path) {
        Form1->Edit2->SetText(path.string());
        Form1->Button1->Click();
        Application->ProcessMessages();
    };
    check(small);
    const long long idle = bench::StatusBytes("VmRSS");
    if (idle < 0 || !bench::ResetPeak())
        throw std::runtime_error("this system tells no resident set");
    check(large);
    const long long peak = bench::StatusBytes("VmHWM");
    const std::size_t captured = Form1->Memo3->Text().size();
    check(small);
    const long long after = bench::StatusBytes("VmRSS");
    bench::PrintRow({"Qt window: peak over idle / bytes, " + MiB(static_cast<long long>(captured)),
                     MiB(peak - idle), MiB(static_cast<long long>(captured)),
                     static_cast<double>(peak - idle) / static_cast<double>(captured), 2.5, true});
    bench::PrintRow({"Qt window: kept after the next small check, MiB", MiB(after), MiB(idle),
                     static_cast<double>(after - idle) / (1 << 20), 50, true});
    std::fprintf(stderr, "  %-42s idle %s, peak %s, after the next check %s\n", "Qt window memory",
                 MiB(idle).c_str(), MiB(peak).c_str(), MiB(after).c_str());
}

} // namespace

int main(int argc, char** argv) {
    try {
        const bench::Options options(argc, argv);
        const std::size_t rounds = options.Size("rounds", 10);
        const fs::path folder = fs::temp_directory_path() / "vantrel-window-bench";
        fs::create_directories(folder);

        // The window as the program shows it, without its creation handler (which would place
        // shortcuts for the user running the benchmark).
        Application->Initialize();
        TForm1 form;
        form.CreatePeers();
        bench::CreateAsInSteadyStart(form);
        Form1 = &form;
        platform::qt::WidgetOf(&form)->show();
        if (options.Size("only-long-line", 0) != 0) {
            Compare("one 5 MiB stderr line", LongLineScript(folder, 5u << 20, true), rounds);
            return 0;
        }
        if (options.Size("only-stdout-line", 0) != 0) {
            Compare("100,000-char stdout line", LongLineScript(folder, 100000), rounds);
            return 0;
        }
        // First, so that the idle size is the program's after a small check only.
        CompareMemory(folder, options.Size("memory-bytes", 60u << 20), WarningsScript(folder, 3));
        Compare("50,000 warnings", WarningsScript(folder, 50000), rounds);
        Compare("500,000 warnings", WarningsScript(folder, 500000),
                std::max<std::size_t>(rounds / 2, 3));
        Compare("100,000-char stdout line", LongLineScript(folder, 100000), rounds);
        const fs::path longError = LongLineScript(folder, 5u << 20, true);
        // A round takes some ten milliseconds, in which the machine's noise is large against
        // the difference measured: more rounds cost little here.
        Compare("one 5 MiB stderr line", longError, rounds * 4);
        LongestStallRow("one 5 MiB stderr line", longError, std::max<std::size_t>(rounds / 2, 3));
        Form1 = nullptr;
        fs::remove_all(folder);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window benchmark failed: %s\n", error.what());
        return 1;
    }
}

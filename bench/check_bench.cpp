// The whole check, Button1Click on the in-memory toolkit, against running the interpreter
// directly (posix_spawnp, both pipes drained, waitpid) on the same script, in interleaved
// rounds compared by the median of the per-round ratios. One row per script found.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unit1.hpp"
#include "direct_run.hpp"
#include "options.hpp"
#include "platform/headless/headless.hpp"
#include "report.hpp"
#include "steady_settings.hpp"

namespace {

using namespace vantrel;

std::vector<std::string> Scripts(const std::string& folder) {
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".pl") {
            scripts.push_back(entry.path().string());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    if (scripts.empty()) {
        throw std::runtime_error("no *.pl script in " + folder);
    }
    return scripts;
}

void CompareScript(const std::string& script, const std::string& option, std::size_t rounds) {
    headless::Reset();
    TForm1 form;
    form.CreatePeers();
    bench::CreateAsInSteadyStart(form);
    form.ComboBox1->SetText(option);
    form.Edit2->SetText(script);
    // The pane must show exactly what the interpreter wrote to its standard error.
    const bench::DirectRun direct = bench::RunDirectly(option, script);

    bench::Samples click, reference;
    bench::RunRounds(
        3, rounds,
        {
            [&](bool measure) {
                form.Memo3->SetText({});
                const double seconds = bench::TimeSeconds([&] { form.Button1->Click(); });
                if (form.Memo3->Text() != direct.pane || !headless::GetState().shown.empty()) {
                    throw std::runtime_error("Button1Click on " + script +
                                             " did not show the interpreter's messages");
                }
                if (measure)
                    click.Add(seconds);
            },
            [&](bool measure) {
                bench::Collected collected;
                const double seconds = bench::TimeSeconds(
                    [&] { collected = bench::SpawnAndCollect(direct.arguments); });
                if (collected.error.Size() != direct.collected.error.Size()) {
                    throw std::runtime_error("perl wrote differently on " + script);
                }
                if (measure)
                    reference.Add(seconds);
            },
        });

    const std::string name = std::filesystem::path(script).filename().string();
    bench::PrintRow({"Button1Click " + name + " vs perl " + option,
                     bench::Milliseconds(click.Median()), bench::Milliseconds(reference.Median()),
                     bench::PairedRatio(click, reference), 1.05, true});
    bench::PrintDetail("Button1Click " + name, click);
    bench::PrintDetail("perl " + option + " " + name + " direct", reference);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const bench::Options options(argc, argv);
        const std::size_t rounds = options.Size("rounds", 100);
        for (const std::string& script : Scripts(options.Text("examples"))) {
            CompareScript(script, "-wc", rounds);
        }
        // A script twelve folders below its project's root: the walk up to the root and the
        // read of its first line are all the check adds, and must cost next to nothing.
        namespace fs = std::filesystem;
        const fs::path project = fs::temp_directory_path() / "vantrel-bench-deep-project";
        fs::remove_all(project);
        fs::path folder = project;
        for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
            folder /= name;
        fs::create_directories(folder);
        std::ofstream(project / "cpanfile") << "requires 'strict';\n";
        fs::copy_file(fs::path(options.Text("examples")) / "clean.pl", folder / "deep.pl");
        CompareScript((folder / "deep.pl").string(), "-wc", rounds);
        fs::remove_all(project);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "check benchmark failed: %s\n", error.what());
        return 1;
    }
}

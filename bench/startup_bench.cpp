// Start-up to the verdict on screen (`vantrel clean.pl`, through startup_probe) against the
// floor it stands on: a Qt window with a line of text in a label and a text pane, shown, then
// `perl -wc clean.pl` run and its text put into the pane (startup_probe --text-window), each
// timed from spawn to exit, in interleaved rounds.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "options.hpp"
#include "report.hpp"
#include "spawn_floor.hpp"

int main(int argc, char** argv) {
    using namespace vantrel;
    try {
        const bench::Options options(argc, argv);
        const std::string probe = options.Text("probe");
        const std::string script = options.Text("script");
        const std::size_t rounds = options.Size("rounds", 20);
        const std::vector<std::string> vantrel = {probe, "--vantrel", script};
        const std::vector<std::string> reference = {probe, "--text-window", script};
        // The program's steady start: its settings say the shortcuts were placed already.
        const std::filesystem::path settings =
            std::filesystem::path(probe).parent_path() / "Vantrel.ini";
        std::ofstream(settings) << "[start]\noption=-wc\n[program]\nshortcut=0\n";

        bench::Samples start, floor;
        const auto timed = [](const std::vector<std::string>& command) {
            int status = 0;
            const double seconds =
                bench::TimeSeconds([&] { status = bench::SpawnQuietlyAndWait(command); });
            if (status != 0)
                throw std::runtime_error(command[0] + " " + command[1] + " failed");
            return seconds;
        };
        for (std::size_t round = 0; round < rounds + 2; ++round) {
            double ours = 0, theirs = 0;
            if (round % 2 == 0) {
                ours = timed(vantrel);
                theirs = timed(reference);
            } else {
                theirs = timed(reference);
                ours = timed(vantrel);
            }
            if (round >= 2) {
                start.Add(ours);
                floor.Add(theirs);
            }
        }
        bench::PrintRow({"start-up to verdict vs Qt window with text+perl",
                         bench::Milliseconds(start.Median()), bench::Milliseconds(floor.Median()),
                         bench::PairedRatio(start, floor), 1.1, true});
        bench::PrintDetail("vantrel clean.pl to the verdict", start);
        bench::PrintDetail("Qt label and text pane, perl -wc in it", floor);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "start-up benchmark failed: %s\n", error.what());
        return 1;
    }
}

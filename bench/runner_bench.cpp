// Throughput and start-up cost of the child process runner, each measured side by side with
// its references in interleaved rounds (the order rotating from round to round), compared by
// the median of the per-round ratios:
//  - 64 MiB on standard output and 64 MiB on standard error, interleaved in 64 KiB writes:
//    RunChild against Python's subprocess.run(capture_output=True) and against the floor, a
//    minimal spawn / poll / read loop;
//  - a child that exits at once: RunChild against a bare posix_spawnp + waitpid.
// RunChild's streams are made as TForm1::Button1Click makes them, with the platform's memory
// for large streams (platform::StreamMemory), so that its figures are the program's.
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/byte_stream.hpp"
#include "options.hpp"
#include "platform/process.hpp"
#include "platform/stream_memory.hpp"
#include "report.hpp"
#include "spawn_floor.hpp"
#include "writer_load.hpp"

namespace {

using vantrel::bench::RunRounds;
using vantrel::bench::Samples;

void CheckRun(const vantrel::platform::ChildRun& run, const char* what) {
    if (!run.launched || run.exitCode != 0 || run.waitFailed) {
        throw std::runtime_error(std::string(what) +
                                 ": RunChild reported launched=" + std::to_string(run.launched) +
                                 " exitCode=" + std::to_string(run.exitCode) +
                                 " waitFailed=" + std::to_string(run.waitFailed));
    }
}

// One RunChild of `line` and the seconds it took, its streams made as TForm1::Button1Click
// makes them.
struct TimedRun {
    vantrel::core::ByteStream input{vantrel::platform::StreamMemory()};
    vantrel::core::ByteStream output{vantrel::platform::StreamMemory()};
    vantrel::core::ByteStream error{vantrel::platform::StreamMemory()};
    double seconds = 0;
};

// Runs `line` through RunChild into `timed`; throws unless the child started and ended with 0.
void RunChildTimed(const vantrel::core::CommandLine& line, TimedRun& timed, const char* what) {
    vantrel::platform::ChildRun run;
    timed.seconds = vantrel::bench::TimeSeconds(
        [&] { run = vantrel::platform::RunChild(line, timed.input, timed.output, timed.error); });
    CheckRun(run, what);
}

void Throughput(const vantrel::bench::Options& options) {
    using namespace vantrel;
    const std::string writer = options.Text("writer");
    const std::size_t bytes = options.Size("bytes", 64u << 20);
    const std::size_t chunk = options.Size("chunk", 64u << 10);
    const std::size_t rounds = options.Size("rounds", 25);
    const core::CommandLine line = bench::WriterCommandLine(writer, bytes, chunk);
    const std::vector<std::string> arguments = bench::WriterArguments(writer, bytes, chunk);
    std::vector<std::string> python = {options.Text("python"), options.Text("python-script"),
                                       std::to_string(bytes)};
    python.insert(python.end(), arguments.begin(), arguments.end());

    // The floor asks for pipes as large as the runner's: with the default size, every 64 KiB
    // write fills its pipe and the floor's times grow a long tail on a busy machine.
    Samples runChild, floor, subprocessRun;
    // Every byte is checked in the warm-up round, the sizes in every round.
    RunRounds(1, rounds,
              {
                  [&](bool measure) {
                      TimedRun timed;
                      RunChildTimed(line, timed, "throughput");
                      bench::CheckCollected("RunChild output", timed.output.Data(),
                                            timed.output.Size(), bytes, 'a', !measure);
                      bench::CheckCollected("RunChild error", timed.error.Data(),
                                            timed.error.Size(), bytes, 'A', !measure);
                      if (measure) {
                          runChild.Add(timed.seconds);
                      }
                  },
                  [&](bool measure) {
                      bench::Collected collected;
                      const double seconds = bench::TimeSeconds([&] {
                          collected = bench::SpawnAndCollect(arguments, platform::kTransferSize);
                      });
                      bench::CheckCollected("floor output", collected.output.Data(),
                                            collected.output.Size(), bytes, 'a', !measure);
                      bench::CheckCollected("floor error", collected.error.Data(),
                                            collected.error.Size(), bytes, 'A', !measure);
                      if (measure) {
                          floor.Add(seconds);
                      }
                  },
                  [&](bool measure) {
                      // The script times its own call; its start-up is not counted.
                      const bench::Collected collected = bench::SpawnAndCollect(python);
                      const std::string text(collected.output.Data(), collected.output.Size());
                      if (collected.exitCode != 0 || text.empty()) {
                          throw std::runtime_error(
                              "python failed: " +
                              std::string(collected.error.Data(), collected.error.Size()));
                      }
                      if (measure) {
                          subprocessRun.Add(std::stod(text));
                      }
                  },
              });

    const std::string load = std::to_string(bytes >> 20) + "+" + std::to_string(bytes >> 20) +
                             " MiB / " + std::to_string(chunk >> 10) + " KiB";
    bench::PrintRow({"throughput " + load + " vs python", bench::Milliseconds(runChild.Median()),
                     bench::Milliseconds(subprocessRun.Median()),
                     bench::PairedRatio(subprocessRun, runChild), 3.0, false});
    bench::PrintRow({"throughput " + load + " vs floor", bench::Milliseconds(runChild.Median()),
                     bench::Milliseconds(floor.Median()), bench::PairedRatio(runChild, floor), 1.3,
                     true});
    bench::PrintDetail("throughput RunChild", runChild);
    bench::PrintDetail("throughput floor (poll + read)", floor);
    bench::PrintDetail("throughput python subprocess.run", subprocessRun);
    // What no collector of this shape can beat: how much faster than Python the floor is.
    std::fprintf(stderr, "  %-42s %.3fx (python / floor, the bound for \"vs python\")\n",
                 "throughput floor vs python", bench::PairedRatio(subprocessRun, floor));
}

void Spawn(const vantrel::bench::Options& options) {
    using namespace vantrel;
    const std::string program = options.Text("trivial");
    const std::size_t rounds = options.Size("spawn-rounds", 400);
    const core::CommandLine line{program, {program}};
    const std::vector<std::string> arguments{program};

    Samples runChild, bare;
    RunRounds(5, rounds,
              {
                  [&](bool measure) {
                      TimedRun timed;
                      RunChildTimed(line, timed, "exit at once");
                      if (measure) {
                          runChild.Add(timed.seconds);
                      }
                  },
                  [&](bool measure) {
                      int exitCode = -1;
                      const double seconds =
                          bench::TimeSeconds([&] { exitCode = bench::SpawnAndWait(arguments); });
                      if (exitCode != 0) {
                          throw std::runtime_error("bare spawn: exit code " +
                                                   std::to_string(exitCode));
                      }
                      if (measure) {
                          bare.Add(seconds);
                      }
                  },
              });

    bench::PrintRow({"exit at once (" + program + ") vs bare spawn",
                     bench::Milliseconds(runChild.Median()), bench::Milliseconds(bare.Median()),
                     bench::PairedRatio(runChild, bare), 1.2, true});
    bench::PrintDetail("exit at once RunChild", runChild);
    bench::PrintDetail("exit at once posix_spawnp + waitpid", bare);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const vantrel::bench::Options options(argc, argv);
        Throughput(options);
        Spawn(options);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "runner benchmark failed: %s\n", error.what());
        return 1;
    }
}

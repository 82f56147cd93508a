// Peak memory of one RunChild call collecting the throughput load, in a process of its own:
// the process's peak resident set during the call less its resident set just before it,
// against the bytes collected.
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/resource.h>

#include "core/byte_stream.hpp"
#include "options.hpp"
#include "platform/process.hpp"
#include "platform/stream_memory.hpp"
#include "process_memory.hpp"
#include "report.hpp"
#include "writer_load.hpp"

namespace {

using vantrel::bench::ResetPeak;
using vantrel::bench::StatusBytes;

long long MaxResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vantrel;
    try {
        const bench::Options options(argc, argv);
        const std::size_t bytes = options.Size("bytes", 64u << 20);
        const std::size_t chunk = options.Size("chunk", 64u << 10);
        const core::CommandLine line =
            bench::WriterCommandLine(options.Text("writer"), bytes, chunk);

        // Made as TForm1::Button1Click makes its streams, so that the figure is the program's.
        core::ByteStream input(platform::StreamMemory());
        core::ByteStream output(platform::StreamMemory());
        core::ByteStream error(platform::StreamMemory());
        const bool reset = ResetPeak();
        const long long baseline = StatusBytes("VmRSS");
        const long long baselineMax = MaxResidentBytes();
        const platform::ChildRun run = platform::RunChild(line, input, output, error);
        const long long peak = StatusBytes("VmHWM");
        const long long peakMax = MaxResidentBytes();
        if (!run.launched || run.exitCode != 0) {
            throw std::runtime_error("the writer did not run to its end");
        }
        bench::CheckCollected("output", output.Data(), output.Size(), bytes, 'a', true);
        bench::CheckCollected("error", error.Data(), error.Size(), bytes, 'A', true);

        // VmHWM less VmRSS where /proc tells them, else the growth of ru_maxrss.
        const bool status = baseline >= 0 && peak >= 0;
        const double grown = static_cast<double>(status ? peak - baseline : peakMax - baselineMax);
        const double collected = static_cast<double>(output.Size() + error.Size());
        bench::PrintRow({"peak memory of RunChild / collected", bench::Mebibytes(grown),
                         bench::Mebibytes(collected), grown / collected, 1.5, true});
        std::fprintf(stderr,
                     "  %-42s VmRSS before %s, VmHWM after %s (peak %s), ru_maxrss %s -> %s\n",
                     "peak memory", bench::Mebibytes(static_cast<double>(baseline)).c_str(),
                     bench::Mebibytes(static_cast<double>(peak)).c_str(),
                     reset ? "reset before the call" : "not resettable",
                     bench::Mebibytes(static_cast<double>(baselineMax)).c_str(),
                     bench::Mebibytes(static_cast<double>(peakMax)).c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "memory benchmark failed: %s\n", error.what());
        return 1;
    }
}

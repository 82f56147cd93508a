#include "InterpreterCatalogue.hpp"

#include <optional>
#include <string>

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/stream_memory.hpp"

namespace {

using vantrel::core::ByteStream;
using vantrel::core::DiagnosticCatalogue;

// Where the interpreter keeps its library: its own answer, or nothing.
std::optional<std::string> InterpreterLibraryFolder() {
    const auto command =
        vantrel::core::CommandLineFromText("perl -MConfig -e \"print $Config{privlibexp}\"");
    ByteStream input(vantrel::platform::StreamMemory());
    ByteStream output(vantrel::platform::StreamMemory());
    ByteStream error(vantrel::platform::StreamMemory());
    vantrel::platform::ChildRunControl control;
    control.errorLimit = 64 * 1024;
    control.outputLimit = 64 * 1024;
    const auto run = vantrel::platform::RunChild(command, input, output, error, control);
    if (!run.launched || run.exitCode != 0 || output.Size() == 0)
        return std::nullopt;
    return std::string(output.Data(), output.Size());
}

std::optional<DiagnosticCatalogue> FindCatalogue() {
    const auto folder = InterpreterLibraryFolder();
    if (!folder)
        return std::nullopt;
    // The page sits in the library's pod folder; '/' serves on both systems.
    const auto page = vantrel::platform::ReadWholeFile(*folder + "/pod/perldiag.pod");
    if (!page)
        return std::nullopt;
    DiagnosticCatalogue catalogue = vantrel::core::ParsePerldiag(*page);
    if (catalogue.Empty())
        return std::nullopt;
    return catalogue;
}

} // namespace

const DiagnosticCatalogue* InterpreterCatalogue() {
    static const std::optional<DiagnosticCatalogue> catalogue = FindCatalogue();
    return catalogue ? &*catalogue : nullptr;
}

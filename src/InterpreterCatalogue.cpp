/*
 * Asks a Perl interpreter about itself by running it on a one-line program, and keeps what it
 * learns for the process's lifetime. The catalogue takes two steps: the interpreter names its
 * library folder, then the page there is read and parsed. Answers are keyed by the interpreter's
 * text exactly as passed, so two spellings of one program are asked separately.
 */
#include "InterpreterCatalogue.hpp"

#include <map>
#include <optional>
#include <string>

#include "core/byte_stream.hpp"
#include "core/check_command.hpp"
#include "core/quoted_command_line.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/stream_memory.hpp"

namespace {

using vantrel::core::ByteStream;
using vantrel::core::DiagnosticCatalogue;

// A value of the interpreter's configuration: its own answer, or nothing.
std::optional<std::string> InterpreterConfig(const std::string& interpreter, const char* key) {
    // The key goes into the Perl source unquoted, so it must be a plain name: "archname" gives
    // print $Config{archname}. Perl's print adds no newline here, so the output needs no trimming.
    const vantrel::core::CommandLine command = vantrel::core::CommandLineOf(
        {interpreter, "-MConfig", "-e", std::string("print $Config{") + key + "}"});
    ByteStream input(vantrel::platform::StreamMemory());
    ByteStream output(vantrel::platform::StreamMemory());
    ByteStream error(vantrel::platform::StreamMemory());
    vantrel::platform::ChildRunControl control;
    control.errorLimit = 64 * 1024;
    control.outputLimit = 64 * 1024;
    const auto run = vantrel::platform::RunChild(command, input, output, error, control);
    // A key the configuration lacks prints nothing yet exits with 0; only the size test catches
    // it.
    if (!run.launched || run.exitCode != 0 || output.Size() == 0)
        return std::nullopt;
    return std::string(output.Data(), output.Size());
}

std::optional<DiagnosticCatalogue> FindCatalogue(const std::string& interpreter) {
    const auto folder = InterpreterConfig(interpreter, "privlibexp");
    if (!folder)
        return std::nullopt;
    // The page sits in the library's pod folder; '/' serves on both systems.
    const auto page = vantrel::platform::ReadWholeFile(*folder + "/pod/perldiag.pod");
    if (!page)
        return std::nullopt;
    DiagnosticCatalogue catalogue = vantrel::core::ParsePerldiag(*page);
    // A page that yields no entries counts as none, so callers get null, not an empty catalogue.
    if (catalogue.Empty())
        return std::nullopt;
    return catalogue;
}

} // namespace

std::string InterpreterArchname(const std::string& interpreter) {
    static std::map<std::string, std::string> asked;
    const auto known = asked.find(interpreter);
    if (known != asked.end())
        return known->second;
    // The right side is evaluated first, so an exception while asking leaves no entry behind.
    return asked[interpreter] = InterpreterConfig(interpreter, "archname").value_or("");
}

const DiagnosticCatalogue* InterpreterCatalogue(const std::string& interpreter) {
    // Entries of a map stay where they are: the pointers handed out stay good.
    static std::map<std::string, std::optional<DiagnosticCatalogue>> asked;
    auto known = asked.find(interpreter);
    if (known == asked.end())
        known = asked.emplace(interpreter, FindCatalogue(interpreter)).first;
    return known->second ? &*known->second : nullptr;
}

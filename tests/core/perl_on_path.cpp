/*
 * Runs the perl on the search path through the system shell and derives from it the version and
 * the message catalogue that tests compare with. Each command goes through RunThroughShell, which
 * sends both outputs to scratch files, reads them back and removes them. RunPerl puts a one-time
 * probe in front of it, ConfigValue asks perl for a setting through RunPerl, and the catalogue is
 * parsed from the file found that way. Failures travel up as empty optionals until
 * WhyNotTheRecordingPerl turns them into a sentence for the skipped test.
 */
#include "perl_on_path.hpp"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vantrel::core::testing {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, as no character is inserted, but str()
    // still returns an empty string. An empty output is therefore kept apart from a file that
    // could not be opened.
    text << in.rdbuf();
    return text.str();
}

// A name for a temporary file no other test process picks.
fs::path ScratchFile(const char* suffix) {
    // The seed separates processes and the counter separates calls within one; it is atomic so
    // that two threads do not get the same number.
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return fs::temp_directory_path() /
           ("vantrel-perl-" + std::to_string(seed) + "-" + std::to_string(counter++) + suffix);
}

// Removes the files it names when it goes, on every path.
struct ScratchFiles {
    fs::path out = ScratchFile(".out");
    fs::path err = ScratchFile(".err");
    ~ScratchFiles() {
        std::error_code ignored;
        fs::remove(out, ignored);
        fs::remove(err, ignored);
    }
};

std::optional<PerlRun> RunThroughShell(const std::string& arguments) {
    // Lives until the function returns, so the files are removed after they have been read, also
    // on the early return.
    const ScratchFiles files;
    const std::string command =
        "perl " + arguments + " >\"" + files.out.string() + "\" 2>\"" + files.err.string() + "\"";
    PerlRun run;
    // Waits for the command to end, so the files are complete when read. The value is in the
    // platform's own form, not always perl's exit code; 0 is the value ConfigValue takes as
    // success.
    run.status = std::system(command.c_str());
    std::optional<std::string> out = ReadFile(files.out);
    std::optional<std::string> err = ReadFile(files.err);
    if (!out || !err) {
        return std::nullopt;
    }
    run.out = std::move(*out);
    run.err = std::move(*err);
    return run;
}

// What `perl -V:name` says, as `name='value';`.
std::optional<std::string> ConfigValue(const std::string& name) {
    const std::optional<PerlRun> run = RunPerl("-V:" + name);
    if (!run || run->status != 0) {
        return std::nullopt;
    }
    // For `version='5.36.0';` the quotes are at 8 and 15, so the value is the 6 characters from 9.
    // A single quote makes both searches meet at one place, which the check below rejects.
    const std::size_t open = run->out.find('\'');
    const std::size_t close = run->out.rfind('\'');
    if (open == std::string::npos || close <= open) {
        return std::nullopt;
    }
    return run->out.substr(open + 1, close - open - 1);
}

} // namespace

std::optional<PerlRun> RunPerl(const std::string& arguments) {
    // A shell that finds no perl says so on its own error output: ask perl for an answer
    // only it gives, once.
    static const bool perlAnswers = [] {
        const std::optional<PerlRun> probe = RunThroughShell("-e \"print 42\"");
        return probe && probe->out == "42";
    }();
    if (!perlAnswers) {
        return std::nullopt;
    }
    return RunThroughShell(arguments);
}

std::optional<std::string> PerldiagText() {
    const std::optional<std::string> privlib = ConfigValue("privlib");
    if (!privlib) {
        return std::nullopt;
    }
    return ReadFile(fs::path(*privlib) / "pod" / "perldiag.pod");
}

const DiagnosticCatalogue* ThisPerlsCatalogue() {
    // Static, so a failed attempt is remembered as well as a parsed catalogue, and the pointer
    // returned below stays valid for later callers.
    static const std::optional<DiagnosticCatalogue> catalogue =
        []() -> std::optional<DiagnosticCatalogue> {
        const std::optional<std::string> pod = PerldiagText();
        if (!pod) {
            return std::nullopt;
        }
        return ParsePerldiag(*pod);
    }();
    return catalogue ? &*catalogue : nullptr;
}

std::optional<std::string> PerlVersion() {
    return ConfigValue("version");
}

std::optional<std::string> WhyNotTheRecordingPerl() {
    const std::optional<std::string> version = PerlVersion();
    // The missing version is handled first because the lines below dereference it.
    if (ThisPerlsCatalogue() == nullptr || !version)
        return "no perl with a perldiag.pod on the search path";
    // The final dot lets any 5.36 release pass, such as 5.36.1, but no other minor version.
    if (!version->starts_with("5.36."))
        return "the outputs were captured with perl 5.36, this is " + *version;
    return std::nullopt;
}

} // namespace vantrel::core::testing

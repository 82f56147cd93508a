// The perl found on the search path, for tests that compare with the real interpreter. Each
// answer is empty when no perl runs, so that such a test can skip itself.
#pragma once

#include "core/perl_diagnostics.hpp"

#include <optional>
#include <string>

namespace vantrel::core::testing {

struct PerlRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs `perl <arguments>` through the shell with both outputs sent to files; `arguments` must
// be quoted for the shell. Nothing when no perl answers.
std::optional<PerlRun> RunPerl(const std::string& arguments);

// The text of this perl's perldiag.pod (pod/perldiag.pod in its privlib folder); nothing when
// there is no perl or no such file.
std::optional<std::string> PerldiagText();

// The catalogue read from this perl's perldiag.pod, read once; null when there is none.
const DiagnosticCatalogue* ThisPerlsCatalogue();

// This perl's version as "5.36.0"; nothing without a perl.
std::optional<std::string> PerlVersion();

// Why the recorded outputs (perl_outputs.hpp, captured with perl 5.36) cannot be held against
// this perl: none with a catalogue, or another version; nothing when they can.
std::optional<std::string> WhyNotTheRecordingPerl();

} // namespace vantrel::core::testing

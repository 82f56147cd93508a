// The catalogue of the interpreter's own messages (its perldiag page), found by asking the
// interpreter where its library is.
#pragma once

#include "core/perl_diagnostics.hpp"

// The catalogue of the `perl` the checks run, or null when it cannot be had (no such
// interpreter, or its library holds no perldiag page). The interpreter is asked once; the
// answer, found or not, is kept for the rest of the program's run.
const vantrel::core::DiagnosticCatalogue* InterpreterCatalogue();

// The catalogue of the interpreter's own messages (its perldiag page), found by asking the
// interpreter where its library is.
#pragma once

#include "core/perl_diagnostics.hpp"

#include <string>

// The catalogue of `interpreter` (the program a check ran), or null when it cannot be had (no
// such interpreter, or its library holds no perldiag page). Each interpreter is asked once; the
// answer, found or not, is kept for the rest of the program's run.
const vantrel::core::DiagnosticCatalogue* InterpreterCatalogue(const std::string& interpreter);

// The `archname` of `interpreter`'s configuration (the folder its compiled modules go in below
// an include folder), or empty when it cannot be had. Each interpreter is asked once.
std::string InterpreterArchname(const std::string& interpreter);

// A writer that stands for a system without unnamed files (O_TMPFILE).
#pragma once

namespace vantrel::testing {

// From now on, every open(2) of this program that asks for an unnamed file fails with
// EOPNOTSUPP, as on a file system that makes none.
void RefuseUnnamedFiles();

} // namespace vantrel::testing

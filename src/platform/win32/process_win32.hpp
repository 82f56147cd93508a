// The Windows child-process runner, with a choice of what a stop ends.
#pragma once

#include "platform/process.hpp"

namespace vantrel::platform::win32 {

enum class ChildUnit {
    // The child and every process it starts, in a job object of their own. Where the system
    // gives no job (or will not take the child into it) the run goes on as ChildOnly.
    Job,
    // The child alone: a stop ends it, and what it started lives on.
    ChildOnly,
};

// RunChild, the child's processes held as `unit`. RunChild itself asks for ChildUnit::Job;
// the fallback is open here so that it can be exercised as well.
ChildRun RunChildAs(ChildUnit unit, const core::CommandLine& commandLine, core::ByteStream& input,
                    core::ByteStream& output, core::ByteStream& error,
                    const ChildRunControl& control = {});

} // namespace vantrel::platform::win32

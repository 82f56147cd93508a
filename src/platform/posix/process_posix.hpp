// The Linux child-process runner, with a choice of how it learns of the child's end.
#pragma once

#include "platform/posix/child_exit_watch.hpp"
#include "platform/process.hpp"

namespace vantrel::platform::posix {

// RunChild, learning of the child's end by `watchKind`. RunChild itself uses
// ExitWatchKind::Pidfd; the fallback is open here so that it can be exercised as well.
ChildRun RunChildWatchingBy(ExitWatchKind watchKind, const core::CommandLine& commandLine,
                            core::ByteStream& input, core::ByteStream& output,
                            core::ByteStream& error, const ChildRunControl& control = {});

} // namespace vantrel::platform::posix

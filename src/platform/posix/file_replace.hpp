// Writing a whole file so that readers see either the old file or the new one.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace vantrel::platform::posix {

// Puts a file holding `contents`, with the permission bits `mode`, at `path`, replacing what
// was there: the text goes into a hidden file beside it, which is flushed to the disk and then
// renamed over `path`. A symbolic link at `path` is replaced itself, not the file it points to.
// Returns false when any step failed; nothing is left behind then and `path` is unchanged.
bool ReplaceFile(const std::string& path, std::string_view contents, mode_t mode);

// Creates `folder` and every missing folder above it with the permission bits `mode` (less the
// process's umask); folders that exist keep theirs. True when `folder` is a folder afterwards.
bool MakeFolders(const std::string& folder, mode_t mode);

} // namespace vantrel::platform::posix

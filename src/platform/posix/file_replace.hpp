// Writing a whole file so that readers see either the old file or the new one, and clearing
// away what a write cut short by a kill has left.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform::posix {

// Puts a file holding `contents` at `path` in place of what was there, so that readers, and
// the disk after a crash, see either the old file or the new one:
//  - A symbolic link at `path` is followed to the file it names, which is replaced; the link
//    stays. A link that names nothing that exists is replaced itself.
//  - The new file gets the permission bits `mode` when given; else those of the file it
//    replaces, or 0666 less the process's umask when there is none. It takes over the owner
//    and group of the file it replaces where the system lets the process hand them on.
//  - The text goes into a temporary file in the target's folder, which is flushed to the disk
//    and renamed over the target; then the folder is flushed.
// Where the file system makes unnamed files (O_TMPFILE), the temporary is one, and gets a name
// only once it is written and flushed, just before the rename: a kill before that leaves
// nothing. Elsewhere it is named from the start. A named temporary is called
// ".<name>.<pid>.<n>.tmp" after the target's name, the writer's process id and a counter:
// hidden, and with an ending that no reader of the target's kind takes for one of its files.
// Returns false when any step failed; `path` is then unchanged and no temporary is left.
bool ReplaceFile(const std::string& path, std::string_view contents,
                 std::optional<mode_t> mode = std::nullopt);

// Removes the named temporaries of ReplaceFile for `path` that a killed writer has left in the
// target's folder: those whose process no longer runs, and those older than ten minutes, since
// the process id may have gone to another process meanwhile (a replacement takes
// milliseconds). ReplaceFile runs it before each replacement. A writer in another PID
// namespace is taken for gone: its replacement then fails, and the target stays whole.
// Failures are ignored; what is not removed now is tried again the next time.
void RemoveStaleTemporaries(const std::string& path);

// Creates `folder` and every missing folder above it with the permission bits `mode` (less the
// process's umask); folders that exist keep theirs. True when `folder` is a folder afterwards.
bool MakeFolders(const std::string& folder, mode_t mode);

} // namespace vantrel::platform::posix

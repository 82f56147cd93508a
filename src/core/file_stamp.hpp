// Telling a save of a watched file from a notice that changed nothing, and from the file's
// going away, by what the system reports about the file before and after.
#pragma once

#include <cstdint>

namespace vantrel::core {

// What the system reports about one file at one moment. Each system fills in its own units:
// `modified` in nanoseconds on Linux and 100 ns ticks on Windows, `volume`/`identity` as
// device and inode, or volume serial number and file index. Only equality is ever asked.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t volume = 0;
    std::uint64_t identity = 0; // another file renamed over the path has another identity

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

enum class FileChange {
    None,  // nothing to report: the notices were about other files, or left the file as it was
    Saved, // the file is there and differs from before: written in place or replaced
    Gone,  // the file is no longer there
};

// What became of the file between `before` (taken when the watch began or last reported) and
// `now` (taken once the notices have settled). A file that is missing now is gone, whatever it
// was before; one that is there and differs in any field (a modification time set back
// counts as well) was saved.
FileChange CompareFileStamps(const FileStamp& before, const FileStamp& now);

} // namespace vantrel::core

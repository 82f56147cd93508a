/*
 * Compares two stamps, testing absence first, so a file missing both times is Gone, not None.
 */
#include "core/file_stamp.hpp"

namespace vantrel::core {

FileChange CompareFileStamps(const FileStamp& before, const FileStamp& now) {
    if (!now.exists)
        return FileChange::Gone;
    return now == before ? FileChange::None : FileChange::Saved;
}

} // namespace vantrel::core

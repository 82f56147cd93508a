// What the system reports about a file, for the services that compare it over time.
#pragma once

#include <optional>
#include <string>

#include "core/file_stamp.hpp"

namespace vantrel::platform::win32 {

// The stamp of `path` (a link counts as what it leads to): size, last write time, volume
// serial number and file index. A missing file or folder gives a stamp that does not exist;
// nothing when the system would not tell just now (a deletion not yet complete, a device not
// ready), which a watch may ask again.
std::optional<core::FileStamp> TryFileStampOf(const std::wstring& path);

} // namespace vantrel::platform::win32

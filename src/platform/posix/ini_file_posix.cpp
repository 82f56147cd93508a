// The settings-file service on POSIX systems. The file's text is read and edited in memory
// (profile_text); a store writes the whole new text with posix::ReplaceFile, so that the file
// always holds either the old text or the new one, also when the program is killed or the
// system stops half way. A link is followed, and the file keeps its permission bits.
//
// A store killed at the wrong moment may leave a temporary file behind, hidden beside the
// settings file (see file_replace.hpp); it is never read as the settings file. The first read
// of a settings file in a run removes those that are stale: the program reads its settings as
// it starts, so what a kill during one run has left goes at the start of the next. Later reads
// (a check reads the interpreter's path) do not list the folder again.
#include "platform/ini_file.hpp"

#include "core/profile_text.hpp"
#include "core/utf8_cut.hpp"
#include "platform/files.hpp"
#include "platform/posix/file_replace.hpp"
#include "platform/posix/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace vantrel::platform {
namespace {

using posix::OpenedFile;
using posix::OpenRegularFile;
using posix::ReadAll;

std::string Limited(std::string_view text, std::size_t limit = kMaxProfileValueBytes) {
    return std::string(core::CutUtf8(text, limit));
}

// Whether the existing file may be replaced: the user may write it, and it is not marked
// read-only by having no write permission for anyone. Replacing needs only the folder's
// permission, so without this check a rename would slip past a file the user may not
// write; and the superuser, whom permissions do not stop, still respects a file that
// everybody has been denied writing.
bool MayReplace(const std::string& path, const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Once a run for each settings file.
void RemoveStaleTemporariesFirstTime(const std::string& filePath) {
    static std::mutex lock;
    static std::set<std::string> done;
    const std::lock_guard guard(lock);
    if (done.insert(filePath).second)
        posix::RemoveStaleTemporaries(filePath);
}

} // namespace

std::string ReadProfileString(const std::string& filePath, const std::string& section,
                              const std::string& key, const std::string& defaultValue) {
    RemoveStaleTemporariesFirstTime(filePath);
    const std::optional<std::string> text = ReadWholeFile(filePath);
    if (text) {
        if (const auto value = core::profile::FindValue(*text, section, key)) {
            return Limited(*value);
        }
    }
    return Limited(defaultValue);
}

std::string ReadProfileStoredString(const std::string& filePath, const std::string& section,
                                    const std::string& key, const std::string& defaultValue) {
    RemoveStaleTemporariesFirstTime(filePath);
    if (const std::optional<std::string> text = ReadWholeFile(filePath)) {
        if (const auto value = core::profile::FindStoredValue(*text, section, key)) {
            return Limited(*value, kMaxProfileStoredBytes);
        }
    }
    return Limited(defaultValue, kMaxProfileStoredBytes);
}

bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value) {
    if (!core::profile::CanStore(section, key, value)) {
        return false;
    }
    const OpenedFile existing = OpenRegularFile(filePath);
    std::string oldText;
    if (existing.fd) {
        if (!MayReplace(filePath, existing.status) || !ReadAll(existing.fd.Get(), oldText)) {
            return false;
        }
    } else if (existing.error != ENOENT) {
        return false;
    }
    return posix::ReplaceFile(filePath, core::profile::SetValue(oldText, section, key, value));
}

} // namespace vantrel::platform

/*
 * Looks up the user's folders in the environment first and falls back on the home folder, which
 * itself falls back on the password database. Only absolute paths are accepted from either source,
 * and a home that cannot be found ends as nullopt. The parser of user-dirs text stands apart: it
 * reads neither environment nor disk, but works on the text and home folder its caller hands in.
 */
#include "platform/posix/xdg_folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace vantrel::platform::posix {
namespace {

// Stops at one character, so "///" ends as "/" and "/home/u//" as "/home/u".
std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::optional<std::string> AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return WithoutTrailingSeparators(value);
}

std::optional<std::string> HomeFromPasswordDatabase() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it names no size, hence the fallback. The strings of entry point into
    // this buffer, so it must live until pw_dir is copied.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error here: the call returns 0 and leaves found null.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || entry.pw_dir == nullptr || entry.pw_dir[0] != '/') {
        return std::nullopt;
    }
    return WithoutTrailingSeparators(entry.pw_dir);
}

std::optional<std::string> UnderHome(const char* relative) {
    const auto home = HomeFolder();
    if (!home) {
        return std::nullopt;
    }
    // A home of "/" adds nothing, which gives "/.config" rather than "//.config".
    return (*home == "/" ? "" : *home) + relative;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// Moves text forward only on a match, so calls can be chained with the next one starting where the
// last ended.
bool Consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// One line of user-dirs.dirs, read the way the xdg-user-dirs tools read it.
std::optional<std::string> UserDirFromLine(std::string_view line, std::string_view kind,
                                           const std::string& home) {
    SkipBlanks(line);
    if (!Consume(line, "XDG_") || !Consume(line, kind) || !Consume(line, "_DIR")) {
        return std::nullopt;
    }
    SkipBlanks(line);
    if (!Consume(line, "=")) {
        return std::nullopt;
    }
    SkipBlanks(line);
    if (!Consume(line, "\"")) {
        return std::nullopt;
    }
    std::string path;
    if (Consume(line, "$HOME")) {
        // The name must end here: "$HOME/x" and "$HOME" pass, "$HOMER/x" is refused.
        if (!line.empty() && line.front() != '/' && line.front() != '"') {
            return std::nullopt;
        }
        path = home == "/" ? "" : home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    // Ends at the first unescaped quote or at the line's end; anything after the quote is ignored.
    // A backslash that ends the line is kept as itself.
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        path += line[i];
    }
    // The path is empty when the value is "$HOME" and home is "/".
    return WithoutTrailingSeparators(path.empty() ? "/" : path);
}

} // namespace

std::optional<std::string> HomeFolder() {
    if (auto home = AbsoluteEnvironmentPath("HOME")) {
        return home;
    }
    return HomeFromPasswordDatabase();
}

std::optional<std::string> ConfigHome() {
    if (auto configHome = AbsoluteEnvironmentPath("XDG_CONFIG_HOME")) {
        return configHome;
    }
    return UnderHome("/.config");
}

std::optional<std::string> DataHome() {
    if (auto dataHome = AbsoluteEnvironmentPath("XDG_DATA_HOME")) {
        return dataHome;
    }
    return UnderHome("/.local/share");
}

std::optional<std::string> UserDirFromText(std::string_view text, std::string_view kind,
                                           const std::string& home) {
    std::optional<std::string> folder;
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        const auto line = text.substr(0, lineEnd);
        if (auto named = UserDirFromLine(line, kind, home)) {
            // A later line that does not parse leaves the earlier folder in place.
            folder = std::move(named);
        }
        // A last line without a newline takes all that is left; npos + 1 would wrap to 0 and the
        // loop would never end.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
    }
    return folder;
}

} // namespace vantrel::platform::posix

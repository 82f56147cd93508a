// The settings-file service: one value of a profile (INI) file read or stored per call.
//
// A profile file is text made of section header lines ("[name]") each followed by lines
// "key=value". Every call opens the file anew; nothing is cached between calls.
//
// Reading: an absent file, section or key gives the default; a key that is present with an
// empty value gives "". Section and key names match without regard to ASCII case; blanks
// around names and values are not part of them; a value enclosed in a matching pair of
// double or single quotes loses them. The result, value or default, is at most
// kMaxProfileValueBytes long: a longer one is cut after its last whole UTF-8 character
// within kMaxProfileValueBytes bytes (core::CutUtf8).
//
// Storing: creates the file, the section (added at the end of the file) and the key (added
// at the end of its section) as needed, replaces an earlier value, and keeps every other
// line of the file as it was. It fails (false) when the file or its folder cannot be
// written, and on names or values that a profile file cannot hold on one line.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace vantrel::platform {

inline constexpr std::size_t kMaxProfileValueBytes = 2047;

std::string ReadProfileString(const std::string& filePath, const std::string& section,
                              const std::string& key, const std::string& defaultValue);

// The longest value ReadProfileStoredString gives back: the longest line Windows' profile
// service holds, and the longest command line Windows starts.
inline constexpr std::size_t kMaxProfileStoredBytes = 32767;

// A value as the file holds it, its quotes kept (only the blanks around it dropped), for a
// value whose words are quoted themselves, such as a command: ReadProfileString would take
// the opening quote of a quoted first word and the closing quote of a quoted last word for a
// pair that encloses the whole value. Otherwise as ReadProfileString, with a limit of
// kMaxProfileStoredBytes.
std::string ReadProfileStoredString(const std::string& filePath, const std::string& section,
                                    const std::string& key, const std::string& defaultValue);

bool WriteProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value);

} // namespace vantrel::platform

// The settings-file object: names one file and reads or stores one value per call.
class TIniFile {
public:
    explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}

    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& Section, const std::string& Key,
                           const std::string& Default) const {
        return vantrel::platform::ReadProfileString(FFileName, Section, Key, Default);
    }

    // The value as the file holds it, quotes and all (see ReadProfileStoredString).
    std::string ReadStoredString(const std::string& Section, const std::string& Key,
                                 const std::string& Default) const {
        return vantrel::platform::ReadProfileStoredString(FFileName, Section, Key, Default);
    }

    // False when the value could not be stored.
    bool WriteString(const std::string& Section, const std::string& Key,
                     const std::string& Value) const {
        return vantrel::platform::WriteProfileString(FFileName, Section, Key, Value);
    }

private:
    std::string FFileName;
};

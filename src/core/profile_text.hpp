// The text of a profile (INI) file, read and edited in memory: the rules behind the
// settings-file service of systems that have no profile service of their own.
//
// The text is split into lines at "\n"; a "\r" just before it belongs to the line end. A
// UTF-8 byte order mark at the start is skipped. Blanks are spaces, tabs and stray "\r"s.
// After the blanks at its start, a line is
//   - blank when nothing is left;
//   - a comment when it starts with ";";
//   - a section header when it starts with "[" and holds a "]": the name lies between the
//     "[" and the first "]", without blanks around it; the rest of the line is ignored;
//   - a key line when it holds a "=": the name lies before the first "=", the value after
//     it, both without blanks around them;
//   - otherwise nothing, and ignored (also a "[" with no "]").
// A section runs from its header to the next header. Key lines before the first header
// belong to no section. Names compare without regard to ASCII case. When a section or a key
// occurs twice, the first one counts, for reading and for storing alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::core::profile {

// The value `key` has in `section` of `text`, as a reader sees it (AsRead), pointing into
// `text`; nothing when the section or the key is absent.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// The value `key` has in `section` of `text` as the file holds it, quotes and all, only the
// blanks around it dropped; nothing when the section or the key is absent.
std::optional<std::string_view> FindStoredValue(std::string_view text, std::string_view section,
                                                std::string_view key);

// What reading gives back for a stored value: the value without blanks around it and
// without one matching pair of enclosing double or single quotes.
std::string_view AsRead(std::string_view storedValue);

// Whether `key` can be stored with `value` in `section` so that reading finds it there: no
// name or value holds a line break or a NUL; the section name holds no "]"; the key is not
// empty, holds no "=" and does not start with ";" or "["; neither name has blanks around it.
bool CanStore(std::string_view section, std::string_view key, std::string_view value);

// `text` with `key` in `section` set to `value` (which CanStore must accept), without the
// blanks around it, which a reader would not see. An existing key keeps its line: only what
// follows its "=" and the blanks after that is replaced. A new key becomes the line
// "key=value" after the last line of its section that is not blank; a new section becomes
// "[section]" with that key line at the end of the text. New lines end in "\r\n"; a last
// line without a line end gets "\r\n" before anything is added after it. Every other line
// stays as it was, byte for byte.
std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

} // namespace vantrel::core::profile

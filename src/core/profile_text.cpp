/*
 * Finds and edits a single key of an INI text without building a model of the whole file. Locate
 * walks the text line by line through ParseLine and stops at the key or at the end of its section.
 * The lookups return views into the caller's text, which must therefore outlive the result, while
 * SetValue copies the pieces around the located offsets into a new string. SetValue does not call
 * CanStore; the caller has to ask it first, or the stored line may be read back as something else.
 */
#include "core/profile_text.hpp"

namespace vantrel::core::profile {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNewLineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Folds ASCII letters alone, whatever the locale. The bytes of a non-ASCII UTF-8 character pass
// unchanged, so accented letters that differ in case make different names.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Ignored is what remains when no rule fits, including a "[" without "]" that has a "=" further
// on. Such a line still counts as content when Locate picks the place for a new key.
enum class LineKind { Blank, Comment, Section, Key, Ignored };

// One line of the text, as offsets into it.
struct Line {
    std::size_t begin = 0;
    std::size_t contentEnd = 0; // where its line end starts, or the end of the text
    std::size_t end = 0;        // just after its line end
    LineKind kind = LineKind::Ignored;
    std::string_view name;      // of a section or key
    std::size_t valueBegin = 0; // of a key: after its "=" and the blanks that follow
    std::string_view value;     // of a key, without blanks around it

    // False only for a last line that runs to the end of the text; SetValue must then add a line
    // end before a new key.
    bool HasLineEnd() const { return end > contentEnd; }
};

Line ParseLine(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t newline = text.find('\n', begin);
    if (newline == std::string_view::npos) {
        line.contentEnd = line.end = text.size();
    } else {
        line.end = newline + 1;
        line.contentEnd = (newline > begin && text[newline - 1] == '\r') ? newline - 1 : newline;
    }

    const std::string_view content = text.substr(begin, line.contentEnd - begin);
    const std::size_t start = content.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) {
        line.kind = LineKind::Blank;
        return line;
    }
    const std::string_view rest = content.substr(start);
    if (rest.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(rest.substr(1, close - 1));
        }
    } else if (const std::size_t equals = rest.find('='); equals != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = Trim(rest.substr(0, equals));
        const std::string_view afterEquals = rest.substr(equals + 1);
        const std::size_t valueStart = afterEquals.find_first_not_of(kBlanks);
        const std::size_t skipped =
            valueStart == std::string_view::npos ? afterEquals.size() : valueStart;
        // The searches above count from `content`, `rest` and `afterEquals`, so their results are
        // added up to an offset in the whole text. For "a = 1" starting at 10 that is 10 + 0 + 2 +
        // 1 + 1 = 14, where the "1" stands. With only blanks after the "=", the sum equals
        // contentEnd.
        line.valueBegin = begin + start + equals + 1 + skipped;
        line.value = Trim(afterEquals);
    }
    return line;
}

// The mark has to be stepped over before parsing: left in, it would be the first character of the
// first line, and a "[" behind it would not be seen as a header.
std::size_t BodyStart(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Where a key is in a text, or where it would go.
struct Location {
    bool sectionFound = false;
    std::optional<Line> keyLine;
    // Of a section without the key: just after its last line that is not blank.
    std::size_t insertAt = 0;
    bool insertNeedsLineEnd = false;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location location;
    for (std::size_t at = BodyStart(text); at < text.size();) {
        const Line line = ParseLine(text, at);
        at = line.end;
        if (!location.sectionFound) {
            // Until the section is found, key lines are passed over, so a key above the first
            // header cannot match.
            location.sectionFound = line.kind == LineKind::Section && SameName(line.name, section);
        } else if (line.kind == LineKind::Section) {
            // Stops at whatever header comes next, even one that repeats the same name, so a
            // second part of the section is not searched.
            break;
        } else if (line.kind == LineKind::Key && SameName(line.name, key)) {
            location.keyLine = line;
            break;
        }
        // The header itself counts, so a section without keys gets its first one directly below
        // it. Blank lines do not move the point: in "[A]\nx=1\n\n[B]" it stays at 8, and a new key
        // lands before the empty line that parts the sections.
        if (location.sectionFound && line.kind != LineKind::Blank) {
            location.insertAt = line.end;
            location.insertNeedsLineEnd = !line.HasLineEnd();
        }
    }
    return location;
}

bool HoldsLineBreakOrNul(std::string_view text) {
    // The length is given because a view made from the bare literal would end at the NUL and leave
    // it out of the search.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasBlankAround(std::string_view name) {
    return !name.empty() && (kBlanks.find(name.front()) != std::string_view::npos ||
                             kBlanks.find(name.back()) != std::string_view::npos);
}

void AppendKeyLine(std::string& out, std::string_view key, std::string_view value) {
    out.append(key);
    out.push_back('=');
    out.append(value);
    out.append(kNewLineEnd);
}

} // namespace

std::optional<std::string_view> FindStoredValue(std::string_view text, std::string_view section,
                                                std::string_view key) {
    const Location location = Locate(text, section, key);
    // A key with nothing after its "=" is present and yields an empty view; only a missing key or
    // section yields nullopt.
    if (!location.keyLine) {
        return std::nullopt;
    }
    return Trim(location.keyLine->value);
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const std::optional<std::string_view> stored = FindStoredValue(text, section, key);
    return stored ? std::optional(AsRead(*stored)) : std::nullopt;
}

std::string_view AsRead(std::string_view storedValue) {
    std::string_view value = Trim(storedValue);
    // The size check keeps a lone quote character, which is both front and back, from being taken
    // for a pair. Blanks inside the quotes survive, as no second Trim follows.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

bool CanStore(std::string_view section, std::string_view key, std::string_view value) {
    if (HoldsLineBreakOrNul(section) || HoldsLineBreakOrNul(key) || HoldsLineBreakOrNul(value)) {
        return false;
    }
    // ParseLine ends the name at the first "]" and trims it, so such a section would never compare
    // equal again. An empty name is allowed: it matches the header "[]".
    if (section.find(']') != std::string_view::npos || HasBlankAround(section)) {
        return false;
    }
    // The test for an empty key comes first because front() needs at least one character.
    return !key.empty() && key.find('=') == std::string_view::npos && key.front() != ';' &&
           key.front() != '[' && !HasBlankAround(key);
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    // Blanks around the value would never be read back; they are not stored either, so that
    // they cannot pile up after the "=" from one store to the next.
    value = Trim(value);
    const Location location = Locate(text, section, key);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (location.keyLine) {
        const Line& line = *location.keyLine;
        // Keeps the key's spelling and the blanks around "=", and drops blanks after the old
        // value: "Name = old \r\n" set to "new" becomes "Name = new\r\n".
        out.append(text.substr(0, line.valueBegin));
        out.append(value);
        out.append(text.substr(line.contentEnd));
    } else if (location.sectionFound) {
        out.append(text.substr(0, location.insertAt));
        if (location.insertNeedsLineEnd) {
            out.append(kNewLineEnd);
        }
        AppendKeyLine(out, key, value);
        out.append(text.substr(location.insertAt));
    } else {
        out.append(text);
        // An empty text, or one holding only the byte order mark, gets no line end first, so the
        // header starts on the first line.
        if (text.size() > BodyStart(text) && text.back() != '\n') {
            out.append(kNewLineEnd);
        }
        out.push_back('[');
        out.append(section);
        out.push_back(']');
        out.append(kNewLineEnd);
        AppendKeyLine(out, key, value);
    }
    return out;
}

} // namespace vantrel::core::profile

// The settings cases that every system's settings-file service answers alike. Each suite puts
// the file in place its own way and checks the same answers; what a system writes into the
// file beyond these answers is its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::testing::settings {

// How the error a refused write raises ends, after the file's full path.
inline const std::string kCannotWrite = " に書き込めません";

// "abc...zabc..." of `length` bytes: a cut shows where it fell.
inline std::string LongValue(std::size_t length) {
    std::string value(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        value[i] = static_cast<char>('a' + i % 26);
    }
    return value;
}

// Characters of two, three and four bytes in UTF-8 (one, one and two UTF-16 units).
inline const std::string kTwoByte = "\xC3\xA9";          // e with acute accent
inline const std::string kThreeByte = "\xE6\x97\xA5";    // "sun, day"
inline const std::string kFourByte = "\xF0\x9F\x90\xAA"; // camel

inline std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// What lies where the settings file is looked for.
enum class Place {
    File,           // a file holding `text`
    NoFile,         // nothing, in a folder that exists
    MissingFolder,  // nothing, and no folder either
    FolderInsteadOf // a folder of the file's name
};

struct ReadCase {
    const char* what;
    Place place;
    std::string text;
    const char* section;
    const char* key;
    std::string defaultValue;
    std::string read;
};

// A value read as the file holds it (ReadProfileStoredString): quotes kept, blanks around it
// dropped, not cut short of 32,767 bytes.
inline std::vector<ReadCase> StoredReadCases() {
    const std::string notepad = "\"C:\\Program Files\\Notepad++\\notepad++.exe\" -n%l \"%f\"";
    const std::string longCommand = "editor " + LongValue(20000);
    return {
        {"no file", Place::NoFile, "", "editor", "command", "", ""},
        {"absent key", Place::File, "[editor]\r\nother=x\r\n", "editor", "command", "vi", "vi"},
        {"a quoted program and a quoted last word", Place::File,
         "[editor]\r\ncommand=" + notepad + "\r\n", "editor", "command", "", notepad},
        {"blanks around it, names in another case", Place::File,
         "[EDITOR]\r\n  Command =  'gedit' +%l \"%f\"  \r\n", "editor", "command", "",
         "'gedit' +%l \"%f\""},
        {"the first of two keys", Place::File, "[editor]\r\ncommand=a\r\ncommand=b\r\n", "editor",
         "command", "", "a"},
        {"a long command whole", Place::File, "[editor]\r\ncommand=" + longCommand + "\r\n",
         "editor", "command", "", longCommand},
    };
}

inline std::vector<ReadCase> ReadCases() {
    const std::string otherKeys = "[other]\r\noption=-c\r\n[start]\r\nkey=1\r\n";
    return {
        {"no file", Place::NoFile, "", "start", "option", "-wc", "-wc"},
        {"no folder", Place::MissingFolder, "", "start", "option", "d", "d"},
        {"a folder in the file's place", Place::FolderInsteadOf, "", "start", "option", "-wc",
         "-wc"},
        {"absent section", Place::File, otherKeys, "program", "option", "-wc", "-wc"},
        {"absent key", Place::File, otherKeys, "start", "option", "-wc", "-wc"},
        {"empty value, not absent", Place::File, "[start]\r\noption=\r\n", "start", "option", "-wc",
         ""},
        {"names in another case", Place::File, "[START]\r\nOption=-c\r\n", "Start", "OPTION", "-wc",
         "-c"},
        {"blanks around names and value", Place::File, "  [ start ]\r\n  option  =  -w -c  \r\n",
         "start", "option", "-wc", "-w -c"},
        {"enclosing quotes dropped", Place::File, "[start]\r\noption=\" -c \"\r\n", "start",
         "option", "-wc", " -c "},
        {"line feeds alone end lines", Place::File, "[x]\ny=1\n[start]\noption=-c\n", "start",
         "option", "-wc", "-c"},
        {"3000-byte value cut", Place::File, "[start]\r\noption=" + LongValue(3000) + "\r\n",
         "start", "option", "-wc", LongValue(2047)},
        {"2047-byte value whole", Place::File, "[start]\r\noption=" + LongValue(2047) + "\r\n",
         "start", "option", "-wc", LongValue(2047)},
        {"3000-byte default cut", Place::NoFile, "", "start", "option", LongValue(3000),
         LongValue(2047)},
        // The cut never splits a character: it falls after the last one that ends within
        // 2047 bytes. (Defaults, since each system reads non-ASCII file text its own way.)
        {"two-byte character across the limit", Place::NoFile, "", "start", "option",
         LongValue(2046) + kTwoByte + "z", LongValue(2046)},
        {"three-byte characters only", Place::NoFile, "", "start", "option",
         Repeated(kThreeByte, 700), Repeated(kThreeByte, 682)},
        {"four-byte character across the limit", Place::NoFile, "", "start", "option",
         LongValue(2044) + kFourByte, LongValue(2044)},
        {"four-byte character ending at the limit", Place::NoFile, "", "start", "option",
         LongValue(2043) + kFourByte + "z", LongValue(2043) + kFourByte},
    };
}

// The flag as ReadIniBool reads it with the default true.
struct FlagCase {
    const char* stored;
    bool read;
};

inline constexpr FlagCase kFlagCases[] = {
    {"0", false},  {"0x0", false}, {"00", false},         {"\"0\"", false}, {"1", true},
    {"2", true},   {"-1", true},   {"0x10", true},        {"", true},       {"word", true},
    {"12a", true}, {"0x", true},   {"99999999999", true},
};

// The file the first close makes: "option" = "-wc" in "start", then "shortcut" = "0" in
// "program".
inline constexpr const char* kFirstCloseText =
    "[start]\r\noption=-wc\r\n[program]\r\nshortcut=0\r\n";

// A file edited by hand, the stores made into it, and what it gives afterwards.
inline constexpr const char* kHandEditedText = "; Vantrel settings\n"
                                               "# edited by hand\r\n"
                                               "\n"
                                               "[Start]\n"
                                               "  other = x  \n"
                                               "Option = -w -c ; typed\n"
                                               "\r\n"
                                               "[window]\r\n"
                                               "left=10\r\n"
                                               "\r\n"
                                               "\r\n"
                                               "[tail]\n"
                                               "k=v";

struct Value {
    const char* section;
    const char* key;
    const char* value;
};

inline constexpr Value kStoresIntoHandEdited[] = {
    {"start", "option", "-c"},
    {"window", "shortcut", "0"},
    {"program", "shortcut", "0"},
};

inline constexpr Value kReadsAfterStores[] = {
    {"start", "option", "-c"},   {"start", "other", "x"}, {"window", "left", "10"},
    {"window", "shortcut", "0"}, {"tail", "k", "v"},      {"program", "shortcut", "0"},
};

// Lines of the hand-edited file that stay in it, as they were.
inline constexpr const char* kKeptLines[] = {"; Vantrel settings", "# edited by hand"};

} // namespace vantrel::testing::settings

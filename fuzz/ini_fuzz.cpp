// Fuzz target: the profile text reader and editor on any text, names and value.
//
// Input: five strings in libFuzzer's "random length" form (each ends at a backslash followed
// by another byte; two backslashes stand for one): section, key, value, and a second
// section and key to probe; the rest of the input is the file's text.
//
// Checked: reading never fails and finds values inside the text; a value that can be stored
// reads back as a reader sees it; storing it again changes nothing; another key reads as it
// did; and the edit changed at most the one line of the key or added the lines it needs.
#include "core/profile_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vantrel::core::profile;

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool SameAsciiName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The text's lines, each with its line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view UpToEquals(std::string_view line) {
    return line.substr(0, line.find('='));
}

// The lines both texts share at their start and end are taken away; what is left of the old
// text must be at most one line, and what is left of the new one at most three: the key line
// replaced, or the key (and its section) added, after a last line that got its line end.
void RequireOtherLinesKept(std::string_view before, std::string_view after, bool keyExisted) {
    const auto old = Lines(before);
    const auto now = Lines(after);
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t oldMiddle = old.size() - prefix - suffix;
    const std::size_t newMiddle = now.size() - prefix - suffix;
    Require(oldMiddle <= 1 && newMiddle <= 3, "an edit touched more than one line");
    if (oldMiddle == 1) {
        const std::string_view was = old[prefix];
        const std::string_view is = now[prefix];
        // A text that is only a byte order mark gets the new section right after it.
        const bool lineEndAdded =
            was.back() != '\n' &&
            (is == std::string(was) + "\r\n" || (was == "\xEF\xBB\xBF" && is.starts_with(was)));
        const bool valueReplaced = keyExisted && newMiddle == 1 &&
                                   was.find('=') != std::string_view::npos &&
                                   UpToEquals(was) == UpToEquals(is);
        Require(lineEndAdded || valueReplaced, "a line other than the key's changed");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(64);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(4096);
    const std::string probeSection = input.ConsumeRandomLengthString(64);
    const std::string probeKey = input.ConsumeRandomLengthString(64);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const auto found = FindValue(text, section, key);
    if (found) {
        Require(found->empty() || (found->data() >= text.data() &&
                                   found->data() + found->size() <= text.data() + text.size()),
                "a value found outside the text");
    }
    if (!CanStore(section, key, value)) {
        return 0;
    }

    const std::string edited = SetValue(text, section, key, value);
    const auto readBack = FindValue(edited, section, key);
    Require(readBack && *readBack == AsRead(value), "the stored value does not read back");
    Require(SetValue(edited, section, key, value) == edited, "storing again changed the text");
    if (!(SameAsciiName(probeSection, section) && SameAsciiName(probeKey, key))) {
        Require(FindValue(text, probeSection, probeKey) ==
                    FindValue(edited, probeSection, probeKey),
                "another key reads differently");
    }
    RequireOtherLinesKept(text, edited, found.has_value());
    return 0;
}

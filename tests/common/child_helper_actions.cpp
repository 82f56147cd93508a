// The actions every system's child helper does alike, on top of the calls its own part brings.
#include "child_helper.hpp"

#include "byte_pattern.hpp"

#include <algorithm>
#include <cstdio>

namespace vantrel::testing::child {

namespace {

void WriteText(Stream to, std::string_view text) {
    WriteAll(to, text.data(), text.size());
}

// Writes the pattern of `stream` from `offset` on, `count` bytes.
void WritePattern(Stream to, PatternStream stream, std::size_t offset, std::size_t count) {
    std::string chunk(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // The index counts from the start of the stream, not of the chunk, so out=10/4 writes the
        // same bytes as out=10.
        chunk[i] = PatternByte(stream, offset + i);
    }
    WriteAll(to, chunk.data(), chunk.size());
}

// "N" or "N/C", C defaulting to N.
void WritePatterns(std::string_view sizes, bool toOutput, bool toError) {
    const std::size_t slash = sizes.find('/');
    const auto size = static_cast<std::size_t>(Number(sizes.substr(0, slash)));
    // At least 1, because a chunk of 0 would never move the offset on: 5/0 writes one byte at a
    // time.
    const auto chunk = std::max<std::size_t>(
        slash == std::string_view::npos ? size
                                        : static_cast<std::size_t>(Number(sizes.substr(slash + 1))),
        1);
    for (std::size_t offset = 0; offset < size; offset += chunk) {
        // The last write takes what is left: 10/4 gives writes of 4, 4 and 2 bytes.
        const std::size_t count = std::min(chunk, size - offset);
        if (toOutput) {
            WritePattern(Stream::Output, PatternStream::Output, offset, count);
        }
        if (toError) {
            WritePattern(Stream::Error, PatternStream::Error, offset, count);
        }
    }
}

void Echo() {
    std::string buffer(65536, '\0');
    // ReadInput gives 0 only at the end of input, so a short read just makes a shorter write.
    while (const std::size_t got = ReadInput(buffer.data(), buffer.size())) {
        WriteAll(Stream::Output, buffer.data(), got);
    }
}

void WritePid(const std::string& path) {
    const std::string pid = std::to_string(OwnProcessId());
    FILE* file = std::fopen(path.c_str(), "w");
    // Buffered text may reach the file only at fclose, so its result counts as well as that of
    // fputs.
    if (file == nullptr || std::fputs(pid.c_str(), file) < 0 || std::fclose(file) != 0) {
        Fail("cannot write " + path);
    }
}

} // namespace

unsigned long long Number(std::string_view text) {
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            Fail("not a number: " + std::string(text));
        }
        // Each digit moves the earlier ones up a place: "42" gives 4, then 4 * 10 + 2.
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return value;
}

int RunActions(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view action = arguments[i];
        const std::size_t equals = action.find('=');
        // Only the first '=' splits, so say=a=b writes "a=b"; without one, substr takes the whole
        // action as the name.
        const std::string_view name = action.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : action.substr(equals + 1);
        // Empty when this is the last argument.
        const std::span<const std::string> rest(
            arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
        if (name == "out" || name == "err" || name == "both") {
            // "out" sets only the first flag, "err" only the second, and "both" sets the two.
            WritePatterns(value, name != "err", name != "out");
        } else if (name == "say") {
            WriteText(Stream::Output, value);
        } else if (name == "shout") {
            WriteText(Stream::Error, value);
        } else if (name == "echo") {
            Echo();
        } else if (name == "sleep") {
            // Number is not called for "forever", which it would refuse; the empty optional stands
            // for a sleep without end.
            Sleep(value == "forever" ? std::nullopt : std::optional(Number(value)));
        } else if (name == "grandchild") {
            const unsigned long long id = StartGrandchild(value.empty() ? "sleep" : value);
            WriteText(Stream::Error, "grandchild " + std::to_string(id) + "\n");
        } else if (name == "pid") {
            WritePid(std::string(value));
        } else if (name == "args") {
            for (const std::string& argument : rest) {
                // The extra byte is the NUL that c_str() guarantees after the text; it keeps empty
                // arguments and those with spaces apart.
                WriteAll(Stream::Output, argument.c_str(), argument.size() + 1);
            }
            // What follows has been written as data, so going on with the loop would take it for
            // actions.
            return 0;
        } else if (name == "exit") {
            // EndWith does not return, so later actions are not reached.
            EndWith(Number(value));
        } else if (!SystemAction(name, value, rest)) {
            Fail("unknown action: " + std::string(action));
        }
    }
    return 0;
}

} // namespace vantrel::testing::child

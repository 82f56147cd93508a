// The child of the throughput benchmark: writes a given number of bytes to its standard output
// and as many to its standard error, alternating between the two in chunks of a given size,
// straight from one prepared buffer with write(2). The output's bytes cycle through 'a'..'z',
// the error's through 'A'..'Z', so that the collector can tell the streams apart.
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

bool ParseSize(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Writes all of `count` bytes, resuming after short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, data, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

std::vector<char> Pattern(std::size_t size, char first) {
    std::vector<char> pattern(size);
    for (std::size_t i = 0; i < size; ++i) {
        pattern[i] = static_cast<char>(first + i % 26);
    }
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t bytesPerStream = 0;
    std::size_t chunk = 0;
    if (argc != 3 || !ParseSize(argv[1], bytesPerStream) || !ParseSize(argv[2], chunk) ||
        chunk == 0) {
        std::fprintf(stderr, "usage: %s BYTES_PER_STREAM CHUNK\n", argv[0]);
        return 2;
    }
    // Each write starts at the pattern's phase for its offset, so the pattern runs on across
    // chunks whatever their length.
    const std::vector<char> output = Pattern(chunk + 26, 'a');
    const std::vector<char> error = Pattern(chunk + 26, 'A');

    std::size_t left = bytesPerStream;
    std::size_t offset = 0;
    while (left > 0) {
        const std::size_t count = left < chunk ? left : chunk;
        const std::size_t start = offset % 26;
        if (!WriteAll(STDOUT_FILENO, output.data() + start, count) ||
            !WriteAll(STDERR_FILENO, error.data() + start, count)) {
            return 1;
        }
        offset += count;
        left -= count;
    }
    return 0;
}

// The reference points the benchmarks hold the program against: the least work that starting a
// child and collecting its two output streams can take.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vantrel::bench {

// A byte buffer grown with realloc, read into directly.
class GrowBuffer {
public:
    GrowBuffer() = default;
    ~GrowBuffer();
    GrowBuffer(const GrowBuffer&) = delete;
    GrowBuffer& operator=(const GrowBuffer&) = delete;
    GrowBuffer(GrowBuffer&& other) noexcept;
    GrowBuffer& operator=(GrowBuffer&& other) noexcept;

    // Room for at least `minimum` more bytes behind the end; returns where it starts.
    char* Room(std::size_t minimum);
    std::size_t Spare() const { return capacity_ - size_; }
    void Commit(std::size_t count) { size_ += count; }

    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct Collected {
    GrowBuffer output;
    GrowBuffer error;
    int exitCode = -1;
};

// The floor: posix_spawnp with an empty standard input and two pipes for standard output and
// error, poll on both pipes, read each straight into its buffer until both report their end,
// then waitpid. `pipeSize`: the capacity asked for each pipe (F_SETPIPE_SZ), 0 for the
// system's default. Throws std::runtime_error when the child cannot be started.
Collected SpawnAndCollect(const std::vector<std::string>& arguments, std::size_t pipeSize = 0);

// Bare posix_spawnp + waitpid, the child inheriting the caller's standard streams. Returns the
// exit code; throws std::runtime_error when the child cannot be started.
int SpawnAndWait(const std::vector<std::string>& arguments);
// The same with the child's standard output and error going to /dev/null, for programs whose
// messages are not the measurement's.
int SpawnQuietlyAndWait(const std::vector<std::string>& arguments);

} // namespace vantrel::bench

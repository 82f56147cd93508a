// The memory of a pane's text, handed on from a text that goes to the next one that grows.
//
// A check's output of megabytes becomes a new text at every check. The system hands a program
// fresh memory a page at a time, each page costing a fault when it is first written, and a
// text that grows by doubling writes every page of each buffer it outgrows: for one line of
// 5 MiB that cost as much as indexing the text. The memory of the text that goes (the largest
// such, up to kKeptTextMemoryMost) is kept instead, and the next text that outgrows its own
// takes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::core {

// The most memory kept for a next text: a larger one goes back to the system at once.
inline constexpr std::size_t kKeptTextMemoryMost = std::size_t{16} << 20;

class PaneTextMemory {
public:
    PaneTextMemory() = default;
    explicit PaneTextMemory(std::string text) : text_(std::move(text)) {}
    ~PaneTextMemory();
    PaneTextMemory(const PaneTextMemory& other) = default;
    PaneTextMemory(PaneTextMemory&& other) noexcept;
    PaneTextMemory& operator=(const PaneTextMemory& other) = default;
    PaneTextMemory& operator=(PaneTextMemory&& other) noexcept;

    const std::string& Text() const { return text_; }
    // Appends `more`, in the kept memory when the text outgrows its own and that has room.
    void Append(std::string_view more);
    // Hands the text over, its memory with it; left empty.
    std::string Release();

private:
    std::string text_;
};

// Gives the kept memory back to the system (once a large output has gone).
void DropKeptTextMemory();

} // namespace vantrel::core

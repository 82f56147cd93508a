#include "core/pane_text_memory.hpp"

#include <mutex>
#include <utility>

namespace vantrel::core {

namespace {

// A buffer smaller than this is as quick to get new: not worth keeping.
constexpr std::size_t kKeptTextMemoryLeast = std::size_t{64} << 10;

// One text's memory, for whichever pane's text needs it next (on any thread).
struct KeptMemory {
    std::mutex lock;
    std::string text;
};

// Never destroyed: a text that goes while the program ends may still come to keep its memory.
KeptMemory& Kept() {
    static KeptMemory* const kept = new KeptMemory;
    return *kept;
}

// Keeps the memory of `text` when it is more than what is kept; what is not kept goes with
// `text` as it leaves.
void Keep(std::string text) {
    const std::size_t room = text.capacity();
    if (room < kKeptTextMemoryLeast || room > kKeptTextMemoryMost)
        return;
    KeptMemory& kept = Kept();
    const std::lock_guard<std::mutex> held(kept.lock);
    if (room > kept.text.capacity()) {
        text.clear();
        kept.text.swap(text);
    }
}

// The kept memory when it holds `size` bytes; else an empty string.
std::string TakeKept(std::size_t size) {
    KeptMemory& kept = Kept();
    const std::lock_guard<std::mutex> held(kept.lock);
    if (kept.text.capacity() < size)
        return {};
    return std::exchange(kept.text, {});
}

} // namespace

PaneTextMemory::~PaneTextMemory() {
    Keep(std::move(text_));
}

PaneTextMemory::PaneTextMemory(PaneTextMemory&& other) noexcept
    : text_(std::exchange(other.text_, {})) {}

PaneTextMemory& PaneTextMemory::operator=(PaneTextMemory&& other) noexcept {
    if (this != &other) {
        Keep(std::exchange(text_, std::exchange(other.text_, {})));
    }
    return *this;
}

void PaneTextMemory::Append(std::string_view more) {
    const std::size_t size = text_.size() + more.size();
    if (size > text_.capacity() && size >= kKeptTextMemoryLeast) {
        std::string kept = TakeKept(size);
        if (kept.capacity() >= size) {
            kept.assign(text_);
            text_.swap(kept);
            Keep(std::move(kept));
        }
    }
    text_.append(more);
}

std::string PaneTextMemory::Release() {
    return std::exchange(text_, {});
}

void DropKeptTextMemory() {
    KeptMemory& kept = Kept();
    std::string gone;
    const std::lock_guard<std::mutex> held(kept.lock);
    gone.swap(kept.text);
}

} // namespace vantrel::core

// How bytes become the text of a multi-line pane, and how a line is appended to it.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::core {

// What a pane shows for a zero byte: U+2400 SYMBOL FOR NULL.
inline constexpr std::string_view kZeroByteSign = "\xE2\x90\x80";

// The text a pane shows for `bytes`: every zero byte becomes kZeroByteSign; every CR LF, lone
// CR and lone LF becomes one "\n". No other byte changes.
std::string PaneTextFromBytes(std::string_view bytes);
// The same, made from `bytes` in place where it can be (no zero byte among them): a large
// output is not copied again.
std::string IntoPaneText(std::string bytes);

// The sign of the control character `byte` (below 0x20, or DEL): its picture, U+2400 and on.
constexpr char32_t ControlPicture(unsigned char byte) {
    return byte == 0x7F ? char32_t{0x2421} : char32_t{0x2400} + byte;
}

// `text` with each control character (below U+0020: a line break, a tab, ESC) as its picture
// (U+2400 and on), as the pane shows one: a file name that holds one stays on one line.
std::string WithControlPictures(std::string_view text);

// `text` with `line` appended as its new last line: when `text` is empty or ends in a line
// break, the line and a line break follow it; otherwise a line break and then the line.
std::string AppendPaneLine(std::string_view text, std::string_view line);
// What AppendPaneLine puts after `text`.
std::string PaneLineAfter(std::string_view text, std::string_view line);

// Takes the first line off `text`: returns it without its "\n" (and without a "\r" before that)
// and leaves `text` at the line after it. An empty text gives an empty line.
std::string_view TakeLine(std::string_view& text);

// `kept` (a pane's copy of its text) becomes `text`. The buffer of a far longer earlier text
// is given back instead of kept: a string keeps its room when it is assigned a shorter one, and
// a pane that once held tens of megabytes would hold on to them for good.
void ReplacePaneText(std::string& kept, std::string_view text);

// The largest text, in bytes, a pane takes; a larger one is refused.
inline constexpr std::size_t kDefaultPaneCapacity = std::size_t{64} << 20;

} // namespace vantrel::core

#include "core/command_line.hpp"

#include <utility>

namespace vantrel::core {

namespace {

constexpr char kQuote = '"';

// Bytes 1..32 separate words. Bytes of multi-byte characters are all >= 0x80, so the
// comparison is made on the unsigned value.
bool IsBlank(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 1 && value <= 32;
}

// Walks the command line one argument at a time.
class Splitter {
public:
    explicit Splitter(std::string_view text) : text_(text) {}

    // The next argument; empty at the end of the text.
    std::string Next() {
        if (!continuing_) {
            SkipLeadingBlanksAndEmptyPairs();
        }
        continuing_ = false;

        std::string argument;
        while (pos_ < text_.size()) {
            const char byte = text_[pos_];
            if (byte == kQuote) {
                inQuotes_ = !inQuotes_;
                ++pos_;
                continue;
            }
            if (!inQuotes_ && IsBlank(byte)) {
                break;
            }
            if (argument.size() == kMaxArgumentLength) {
                // Cut only when a byte is left to carry over, so the next argument is never
                // empty (an empty one would end the list): a quote or a blank right at the
                // limit still belongs to this argument. The rest of the word, quoted run and
                // all, becomes the next argument, which joining puts back in place.
                continuing_ = true;
                return argument;
            }
            argument.push_back(byte);
            ++pos_;
        }
        return argument;
    }

private:
    void SkipLeadingBlanksAndEmptyPairs() {
        while (pos_ < text_.size()) {
            if (IsBlank(text_[pos_])) {
                ++pos_;
            } else if (text_[pos_] == kQuote && pos_ + 1 < text_.size() &&
                       text_[pos_ + 1] == kQuote) {
                pos_ += 2;
            } else {
                break;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool inQuotes_ = false;
    bool continuing_ = false;
};

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    Splitter splitter(commandLine);
    for (std::string argument = splitter.Next(); !argument.empty(); argument = splitter.Next()) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

int ParamCount(const std::vector<std::string>& split) {
    // An argument list handed over already split (argv) may hold empty arguments; the count
    // ends before the first of them, as it does for a split command line.
    int count = 0;
    for (std::size_t i = 1; i < split.size() && !split[i].empty(); ++i)
        ++count;
    return count;
}

std::string ParamStr(const std::vector<std::string>& split, int index) {
    if (index < 0 || index > ParamCount(split) || static_cast<std::size_t>(index) >= split.size())
        return {};
    return split[static_cast<std::size_t>(index)];
}

std::string JoinArguments(const std::vector<std::string>& split) {
    std::string joined;
    const int count = ParamCount(split);
    for (int i = 1; i <= count; ++i)
        joined += split[static_cast<std::size_t>(i)];
    return joined;
}

} // namespace vantrel::core

// The few command-line options of the benchmark programs: "--name value" pairs.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>

namespace vantrel::bench {

class Options {
public:
    Options(int argc, char** argv) {
        // Each pass takes two arguments: for `--rounds 50` at i = 1, the name is read from
        // argv[1], the inner ++i takes argv[2], and the loop goes on at 3.
        for (int i = 1; i < argc; ++i) {
            const std::string name = argv[i];
            if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
                throw std::invalid_argument("expected --name value, got " + name);
            }
            // Assignment lets a repeated option's last value win.
            values_[name.substr(2)] = argv[++i];
        }
    }

    std::string Text(const std::string& name) const {
        const auto found = values_.find(name);
        if (found == values_.end()) {
            throw std::invalid_argument("missing option --" + name);
        }
        return found->second;
    }

    std::size_t Size(const std::string& name, std::size_t fallback) const {
        const auto found = values_.find(name);
        // The fallback stands in only for an absent option; a given value that does not start with
        // a number makes std::stoull throw.
        return found == values_.end() ? fallback : std::stoull(found->second);
    }

private:
    std::map<std::string, std::string> values_;
};

} // namespace vantrel::bench

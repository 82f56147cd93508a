// Timing samples and the rows of the benchmark summary.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vantrel::bench {

class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    std::size_t Count() const { return values_.size(); }
    // The value below which `fraction` of the samples lie (nearest rank).
    double Quantile(double fraction) const {
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const auto last = static_cast<double>(sorted.size() - 1);
        return sorted[static_cast<std::size_t>(fraction * last + 0.5)];
    }
    double Median() const { return Quantile(0.5); }
    const std::vector<double>& Values() const { return values_; }

private:
    std::vector<double> values_;
};

// The median over rounds of `numerator / denominator`, the two taken in the same round: both
// ran side by side, under the same load of the machine, so their ratio is steadier than the
// ratio of two medians.
inline double PairedRatio(const Samples& numerator, const Samples& denominator) {
    Samples ratios;
    const std::size_t count = std::min(numerator.Count(), denominator.Count());
    for (std::size_t i = 0; i < count; ++i) {
        ratios.Add(numerator.Values()[i] / denominator.Values()[i]);
    }
    return ratios.Median();
}

// Seconds taken by `work`.
template <class Work> double TimeSeconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

inline std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
}

inline std::string Mebibytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

// Runs each variant once per round, starting with a different one each round; the first
// `warmUp` rounds are not to be measured (page cache, dynamic loader and allocator come to rest).
inline void RunRounds(std::size_t warmUp, std::size_t measured,
                      const std::vector<std::function<void(bool measure)>>& variants) {
    for (std::size_t round = 0; round < warmUp + measured; ++round) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            variants[(round + i) % variants.size()](round >= warmUp);
        }
    }
}

// One line of the summary. `atMost`: the ratio passes when it is at most `target`, otherwise
// when it is at least `target`.
struct Row {
    std::string name;
    std::string vantrel;
    std::string reference;
    double ratio = 0;
    double target = 0;
    bool atMost = true;
};

inline bool Passes(const Row& row) {
    return row.atMost ? row.ratio <= row.target : row.ratio >= row.target;
}

inline void PrintRow(const Row& row) {
    char target[16];
    std::snprintf(target, sizeof target, "%s%.2fx", row.atMost ? "<=" : ">=", row.target);
    char ratio[16];
    std::snprintf(ratio, sizeof ratio, "%.3fx", row.ratio);
    std::printf("%-44s %12s %12s %8s %9s %6s\n", row.name.c_str(), row.vantrel.c_str(),
                row.reference.c_str(), ratio, target, Passes(row) ? "PASS" : "MISS");
    std::fflush(stdout);
}

// A line of detail beneath the summary (spread of the samples, what was compared).
inline void PrintDetail(const std::string& name, const Samples& samples) {
    std::fprintf(stderr, "  %-42s n=%-4zu p10 %s  median %s  p90 %s\n", name.c_str(),
                 samples.Count(), Milliseconds(samples.Quantile(0.1)).c_str(),
                 Milliseconds(samples.Median()).c_str(),
                 Milliseconds(samples.Quantile(0.9)).c_str());
}

} // namespace vantrel::bench

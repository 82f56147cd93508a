// The one-line summary of a check: the verdict and how many errors and warnings came with it.
#pragma once

#include "core/perl_messages.hpp"

#include <string>
#include <vector>

namespace vantrel::core {

// How the summary is to be shown.
enum class SummaryColour {
    None,  // a stopped check, or output without a verdict or an error
    Green, // syntax OK, nothing else said
    Amber, // syntax OK, with warnings (or errors that did not stop the compile)
    Red,   // the compile failed
};

struct CheckSummary {
    std::string text;
    SummaryColour colour = SummaryColour::None;
    friend bool operator==(const CheckSummary&, const CheckSummary&) = default;
};

// The summary of `messages` (SplitMessages' result), in English:
//  - a stopped check: "stopped", no colour, whatever the output so far says;
//  - a "syntax OK" verdict: "syntax OK", then the counts ("syntax OK, 2 warnings"); green
//    without errors and warnings, amber otherwise;
//  - errors without that verdict: the counts ("3 errors, 1 warning", "1 error"), red;
//  - no error and no "syntax OK": "compilation failed" (red) after a failure verdict, else
//    "no verdict" (no colour), then any warnings' count.
// A count reads "1 error", "2 errors", "1 warning", "2 warnings"; a zero count is left out.
CheckSummary SummarizeCheck(const std::vector<PerlMessage>& messages, bool stopped);

} // namespace vantrel::core

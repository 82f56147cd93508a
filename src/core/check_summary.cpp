/*
 * Counts the messages by class, lets the verdict choose the colour and the opening words, then
 * appends the counts that are not zero. A stopped check returns before any counting, since its
 * output may be incomplete.
 */
#include "core/check_summary.hpp"

#include "core/text_format.hpp"
#include "core/texts.hpp"

#include <algorithm>

namespace vantrel::core {

namespace {

std::string CountText(std::size_t count, const char* one, const char* format) {
    return count == 1 ? std::string(one) : FillPlaceholder(format, std::to_string(count));
}

// Writes the separator only between parts, so a summary may begin with a count.
void AppendPart(std::string& text, std::string_view part) {
    if (!text.empty()) {
        text += texts::kSummarySeparator;
    }
    text += part;
}

} // namespace

CheckSummary SummarizeCheck(const std::vector<PerlMessage>& messages, bool stopped) {
    if (stopped) {
        return {texts::kSummaryStopped, SummaryColour::None};
    }
    const auto count = [&](MessageClass kind) {
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(),
                          [&](const PerlMessage& m) { return m.kind == kind; }));
    };
    const std::size_t errors = count(MessageClass::Error);
    const std::size_t warnings = count(MessageClass::Warning);
    const bool syntaxOk = count(MessageClass::VerdictOk) > 0;
    const bool failed = count(MessageClass::VerdictFailed) > 0;

    CheckSummary summary;
    // The OK verdict is tested first and outweighs errors and even a failure verdict; errors
    // beside it only turn green into amber.
    if (syntaxOk) {
        summary.text = texts::kSummarySyntaxOk;
        summary.colour = errors + warnings == 0 ? SummaryColour::Green : SummaryColour::Amber;
    } else if (errors > 0 || failed) {
        summary.colour = SummaryColour::Red;
        // With errors the text stays empty here, so their count opens the summary: 3 errors and 1
        // warning read "3 errors, 1 warning".
        if (errors == 0) {
            summary.text = texts::kSummaryCompilationFailed;
        }
    } else {
        summary.text = texts::kSummaryNoVerdict;
    }
    if (errors > 0) {
        AppendPart(summary.text,
                   CountText(errors, texts::kSummaryOneError, texts::kSummaryErrorsFormat));
    }
    if (warnings > 0) {
        AppendPart(summary.text,
                   CountText(warnings, texts::kSummaryOneWarning, texts::kSummaryWarningsFormat));
    }
    return summary;
}

} // namespace vantrel::core

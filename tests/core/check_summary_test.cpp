/*
 * Checks the short verdict and colour drawn from the messages of a perl run. The first test builds
 * messages from strings of letters, one letter per message, and covers the rules one by one. The
 * others split recorded perl outputs into messages and summarize those, once without a diagnostic
 * catalogue and once with one.
 */
#include "core/check_summary.hpp"

#include "perl_on_path.hpp"
#include "perl_outputs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

// Messages of the given kinds, one line each.
std::vector<PerlMessage> MessagesOf(std::string_view kinds) {
    std::vector<PerlMessage> messages;
    for (const char k : kinds) {
        PerlMessage message;
        message.firstLine = messages.size();
        message.lineCount = 1;
        message.kind = k == 'E'   ? MessageClass::Error
                       : k == 'W' ? MessageClass::Warning
                       : k == 'O' ? MessageClass::VerdictOk
                       : k == 'F' ? MessageClass::VerdictFailed
                                  : MessageClass::Other;
        messages.push_back(message);
    }
    return messages;
}

TEST(SummarizeCheck, SaysTheVerdictAndTheCounts) {
    using enum SummaryColour;
    struct Case {
        const char* kinds;
        bool stopped;
        CheckSummary summary;
    };
    // A stopped run outranks everything, even a printed verdict. Otherwise O gives green, or amber
    // once an error or warning is counted. Without O, an error or F gives red, and "compilation
    // failed" appears only when there is no error to count. Warnings alone prove nothing, so "W"
    // stays without colour.
    const Case cases[] = {
        {"O", false, {"syntax OK", Green}},
        {"NO", false, {"syntax OK", Green}}, // the program's own notices are not counted
        {"WO", false, {"syntax OK, 1 warning", Amber}},
        {"WWO", false, {"syntax OK, 2 warnings", Amber}},
        {"EWO", false, {"syntax OK, 1 error, 1 warning", Amber}},
        {"EF", false, {"1 error", Red}},
        {"EEEWF", false, {"3 errors, 1 warning", Red}},
        {"EEEEEEEEEEEF", false, {"11 errors", Red}},
        {"EWW", false, {"1 error, 2 warnings", Red}}, // no verdict printed
        {"F", false, {"compilation failed", Red}},
        {"WF", false, {"compilation failed, 1 warning", Red}},
        {"", false, {"no verdict", None}},
        {"N", false, {"no verdict", None}},
        {"W", false, {"no verdict, 1 warning", None}},
        {"", true, {"stopped", None}},
        {"EWF", true, {"stopped", None}},
        {"O", true, {"stopped", None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + (c.stopped ? " stopped" : ""));
        EXPECT_EQ(SummarizeCheck(MessagesOf(c.kinds), c.stopped), c.summary);
    }
}

// The pointer chooses both what the splitter gets and which expected results apply: null means
// those without a catalogue.
void ExpectRealSummaries(const DiagnosticCatalogue* catalogue) {
    for (const testing::RealOutput& output : testing::kRealOutputs) {
        SCOPED_TRACE(output.name);
        const char* path = testing::kScriptPaths[0];
        const testing::Expected& expected =
            catalogue != nullptr ? output.withCatalogue : output.withoutCatalogue;
        // The same path must go into the recorded output and to the splitter, so that both speak
        // of one script. The runs count as not stopped.
        const CheckSummary summary = SummarizeCheck(
            SplitMessages(testing::WithScriptPath(output.output, path), catalogue, path), false);
        EXPECT_EQ(summary, (CheckSummary{expected.summary, expected.colour}));
    }
}

TEST(SummarizeCheck, SummarizesRealOutputsByTheVerdictAlone) {
    ExpectRealSummaries(nullptr);
}

TEST(SummarizeCheck, SummarizesRealOutputsWithThisPerlsCatalogue) {
    // The skip must come before the comparison, since the expected results need not hold for
    // another perl's catalogue.
    if (const auto why = testing::WhyNotTheRecordingPerl())
        GTEST_SKIP() << *why;
    ExpectRealSummaries(testing::ThisPerlsCatalogue());
}

} // namespace
} // namespace vantrel::core

/*
 * Checks how the output of a perl syntax check is cut into messages, classed, and tied to places
 * in source files. FindLocationPart, LocationOfMessage and VerdictOfLine are tried on single lines
 * and messages; SplitMessages is tried on whole texts, with a catalogue and without. Bytes from
 * perl go through PaneTextFromBytes first, so line numbers are those of the pane. A table of
 * recorded outputs is read back under several script paths, and where the recording perl is at
 * hand the table itself is compared with what that perl prints.
 */
#include "core/perl_messages.hpp"

#include "core/pane_document.hpp"
#include "core/pane_text.hpp"
#include "core/texts.hpp"
#include "perl_on_path.hpp"
#include "perl_outputs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using testing::kRealOutputs;
using testing::kScriptPaths;
using testing::LocationsOf;
using testing::RealOutput;
using testing::ShapeOf;
using testing::WithScriptPath;

// The largest value a size can have, so it can't be mistaken for an offset, 0 included.
constexpr std::size_t kNone = std::string_view::npos;

// A location part has two results: where it starts in the line, and the file and line number if it
// names a file. The cases check them separately, since the text before the part is the message
// even when the place can't be opened.
TEST(FindLocationPart, FindsFileAndLineAtTheEnd) {
    struct Case {
        const char* line;
        const char* scriptPath;
        std::size_t start; // kNone: no location part
        const char* file;  // null: not a file
        int number;
    };
    const Case cases[] = {
        {R"(syntax error at /x/a.pl line 2, near "my ")", "", 12, "/x/a.pl", 2},
        {"syntax error at /path/with blank.pl line 3.", "", 12, "/path/with blank.pl", 3},
        {"boom at C:\\Users\\\xE5\xA4\xAA\xE9\x83\x8E\\my script.pl line 1.", "", 4,
         "C:\\Users\\\xE5\xA4\xAA\xE9\x83\x8E\\my script.pl", 1},
        {"Missing right curly or square bracket at a.pl line 4, at end of line", "", 37, "a.pl", 4},
        {"syntax error at a.pl line 4, at EOF", "", 12, "a.pl", 4},
        {"syntax error at a.pl line 4, within pattern", "", 12, "a.pl", 4},
        {"syntax error at a.pl line 4, next char ;", "", 12, "a.pl", 4},
        {"Died at a.pl line 3, <STDIN> line 2.", "", 4, "a.pl", 3},
        {"Died at a.pl line 3, <$fh> chunk 7.", "", 4, "a.pl", 3},
        {"\tmain::BEGIN() called at a.pl line 1", "", 21, "a.pl", 1},
        // Not files: the place is known, the file is not.
        {"oops at (eval 2) line 1.", "", 4, nullptr, 0},
        {"oops at (eval 5)[a.pl:3] line 1.", "", 4, nullptr, 0},
        {R"(syntax error at -e line 1, near "= ;")", "", 12, nullptr, 0},
        {"syntax error at a.pl line 99999999999, at EOF", "", 12, nullptr, 0},
        // Text that only looks like a location is passed over.
        {"Assertion x failed: file \"y\", line 3 at a.pl line 9.", "", 36, "a.pl", 9},
        {"x at /srv/a line 3.pl line 2.", "", 1, "/srv/a line 3.pl", 2},
        {R"(syntax error at a.pl line 2, near "die "x at b.pl line 7."")", "", 12, "a.pl", 2},
        // A file name holding " at " is found whole only with the script's path to go by.
        {"x at /srv/look at this/x.pl line 2.", "/srv/look at this/x.pl", 1,
         "/srv/look at this/x.pl", 2},
        {"x at /srv/look at this/x.pl line 2.", "/other.pl", 14, "this/x.pl", 2},
        {"stop here", "", kNone, nullptr, 0},
        {"at a.pl line 2.", "", kNone, nullptr, 0},
        {"x at  line 2.", "", kNone, nullptr, 0},
        {"x at a.pl line .", "", kNone, nullptr, 0},
        {"x at a.pl line 2.pl", "", kNone, nullptr, 0},
        {"x at a.pl line 2!", "", kNone, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<LocationPart> part = FindLocationPart(c.line, c.scriptPath);
        if (c.start == kNone) {
            EXPECT_FALSE(part.has_value());
            // With no part expected there is nothing more to compare, and reading through the
            // empty optional would be undefined.
            continue;
        }
        ASSERT_TRUE(part.has_value());
        EXPECT_EQ(part->start, c.start);
        // The part was found but leads to no file, as with "(eval 2)" or "-e". The number 0 in
        // such a case is a filler and is not compared.
        if (c.file == nullptr) {
            EXPECT_FALSE(part->at.has_value());
        } else {
            EXPECT_EQ(part->at, (SourceLocation{c.file, c.number}));
        }
    }
}

// A die or warn of a long text has its place after all of it, as a quote of source text ends
// the parser's message.
TEST(FindLocationPart, FindsThePlaceAtTheEndOfALongLine) {
    // A mebibyte with no " at " in it, so the right start is exactly its length.
    const std::string text(std::size_t{1} << 20, 'z');
    // The quote is left open with kNearTextLimit - 1 characters after its first mark, so that it
    // stays within the limit even when the closing mark is added below.
    const std::string quote = " at a.pl line 2, near \"" + std::string(kNearTextLimit - 1, 'q');
    for (const std::string& line :
         {text + " at a.pl line 2.", text + quote, text + quote + "\"", text + " at a.pl line 2"}) {
        // Shows the tail alone; the whole line would put a megabyte into each failure.
        SCOPED_TRACE(line.substr(text.size(), 40));
        const std::optional<LocationPart> part = FindLocationPart(line, "");
        ASSERT_TRUE(part.has_value());
        EXPECT_EQ(part->start, text.size());
        EXPECT_EQ(part->at, (SourceLocation{"a.pl", 2}));
    }
}

// Cuts a text into messages and asks each for its place, which need not be on its first line:
// "first line" has none, and its message takes the place from the line that follows.
TEST(LocationOfMessage, ReadsThePlaceEachMessageNames) {
    const std::string text = "Useless use at my script.pl line 4.\r\n"
                             "\t(Did you mean?)\n"
                             "BEGIN failed--compilation aborted at (eval 1) line 2.\n"
                             "first line\n"
                             "second line at lib/Foo.pm line 7.\n"
                             "x at b.pl line 9, near \"}\"";
    const std::vector<PerlMessage> messages = SplitMessages(text, nullptr, "my script.pl");
    // ShapeOf writes a letter for the class and the number of lines for each message: E error, W
    // warning, O and F for the verdicts, N for a notice. "E2 F1" is an error of two lines and then
    // a failed verdict. It has to hold before the loop, which indexes the expected places by
    // message.
    ASSERT_EQ(ShapeOf(messages), "E2 F1 E2 E1");
    const std::optional<SourceLocation> expected[] = {
        SourceLocation{"my script.pl", 4}, // the "\r" before the break is not the line's
        std::nullopt,                      // a place that is not a file
        SourceLocation{"lib/Foo.pm", 7},   // the line of a message that names its place
        SourceLocation{"b.pl", 9},         // the last line, without a break
    };
    for (std::size_t m = 0; m < messages.size(); ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(LocationOfMessage(text, messages[m], "my script.pl"), expected[m]);
    }
}

// A file whose name holds " at " is read whole when it exists; otherwise the shortest reading
// stands.
TEST(LocationOfMessage, TakesTheReadingThatNamesAFile) {
    const std::string text = "Useless use at /p/x at y/Foo.pm line 3.\n";
    const std::vector<PerlMessage> messages = SplitMessages(text, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    // Stands in for a look at the disk and accepts just the longer reading, the one from the first
    // " at ".
    const auto exists = [](std::string_view file) { return file == "/p/x at y/Foo.pm"; };
    EXPECT_EQ(LocationOfMessage(text, messages[0], {}, exists),
              (SourceLocation{"/p/x at y/Foo.pm", 3}));
    // When each reading is refused the answer is the same as with no check at all, so the check
    // can widen a file's name but can't take a place away.
    EXPECT_EQ(LocationOfMessage(text, messages[0], {}, [](std::string_view) { return false; }),
              (SourceLocation{"y/Foo.pm", 3}));
    EXPECT_EQ(LocationOfMessage(text, messages[0]), (SourceLocation{"y/Foo.pm", 3}));
}

// A script whose path holds a line break, or a CR (which the pane shows as one): each message
// is counted once and names the script by its own path.
TEST(SplitMessages, AScriptPathWithALineBreakIsOneName) {
    // The shapes count pane lines. A path with one break spreads the error and the verdict over
    // two lines each. The last path has two breaks in a row, and so an empty line inside its name,
    // which would otherwise end a message, as well as an " at " that could be taken for the start
    // of the place.
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/a\nb.pl", "E2 F2"},
        {"/tmp/a\rb.pl", "E2 F2"},
        {"/tmp/x\n\ny at z.pl", "E3 F3"},
    };
    for (const auto& [path, shape] : cases) {
        SCOPED_TRACE(path);
        // The pane's text holds "\n" where the path has "\r", so the raw path is no longer found
        // in it as it stands. SplitMessages and LocationOfMessage still get the raw path, and the
        // place must give it back unchanged, "\r" included.
        const std::string text =
            PaneTextFromBytes("syntax error at " + path + " line 2, near \"x y\"\n" + path +
                              " had compilation errors.\n");
        const std::vector<PerlMessage> messages = SplitMessages(text, nullptr, path);
        EXPECT_EQ(ShapeOf(messages), shape);
        // The next check reads the first message, so an empty result has to stop the test here.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(LocationOfMessage(text, messages[0], path), (SourceLocation{path, 2}));
    }
}

TEST(VerdictOfLine, KnowsPerlsVerdicts) {
    constexpr auto ok = MessageClass::VerdictOk;
    constexpr auto failed = MessageClass::VerdictFailed;
    // A verdict is told by its whole line. "syntax OK" needs a name before it and nothing after
    // it, not even a full stop, and "MYCHECK" shows that the name of the block must begin the
    // line. Quoted inside another message, the same words are no verdict.
    const std::pair<const char*, std::optional<MessageClass>> cases[] = {
        {"/x/a b.pl syntax OK", ok},
        {"-e syntax OK", ok},
        {"/x/a.pl had compilation errors.", failed},
        {"/x/a.pl has too many errors.", failed},
        {"BEGIN failed--compilation aborted at /x/a.pl line 1.", failed},
        {"BEGIN not safe after errors--compilation aborted at /x/a.pl line 2.", failed},
        {"CHECK failed--call queue aborted.", failed},
        {"UNITCHECK failed--call queue aborted at a.pl line 3.", failed},
        {"Execution of /x/a.pl aborted due to compilation errors.", failed},
        {"syntax OK", std::nullopt},
        {"a.pl syntax OK.", std::nullopt},
        {"syntax error at a.pl line 1, near \"syntax OK\"", std::nullopt},
        {"MYCHECK failed--call queue aborted.", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [line, verdict] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(VerdictOfLine(line), verdict);
    }
}

TEST(SaysMoreThanAVerdict, TellsVerdictsAloneFromMessages) {
    const std::string longLine(std::size_t{100} << 10, 'z');
    // Blank lines and a "\r" before the break don't count as saying more, but a single letter
    // after the verdict does, with or without a break of its own. The last text ends as a verdict
    // would and still counts as a message.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"/x/a.pl syntax OK\n", false},
        {"\n/x/a.pl had compilation errors.\r\n\n", false},
        {"Useless use of a constant (\"w\") in void context at a.pl line 1.\na.pl syntax OK\n",
         true},
        {"/x/a.pl syntax OK\nw", true},
        {longLine, true},
        {longLine + " syntax OK\n", true}, // longer than any verdict: the script's own text
    };
    // The trace is cut to 80 characters because two of the texts are 100 KiB long.
    for (const auto& [text, saysMore] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(SaysMoreThanAVerdict(text), saysMore);
    }
}

// The table of real outputs, each read with several script paths.
void ExpectRealOutputs(const DiagnosticCatalogue* catalogue) {
    for (const RealOutput& output : kRealOutputs) {
        for (const char* path : kScriptPaths) {
            SCOPED_TRACE(std::string(output.name) + " / " + path);
            // The path is put into the recorded bytes before they become pane text, the order in
            // which a real check would have them.
            const std::string text = PaneTextFromBytes(WithScriptPath(output.output, path));
            const std::vector<PerlMessage> messages = SplitMessages(text, catalogue, path);
            EXPECT_EQ(ShapeOf(messages), catalogue != nullptr ? output.withCatalogue.shape
                                                              : output.withoutCatalogue.shape);
            // The same read with the pane's index of the lines.
            PaneDocument pane;
            pane.SetText(text);
            // The index of line starts may save work but must not change the result, so the
            // messages are compared whole. It has to be the index of this very text, which is why
            // the pane is filled with it above.
            EXPECT_EQ(SplitMessages(text, catalogue, path, pane.LineStartsOfText()), messages);
            EXPECT_EQ(LocationsOf(text, messages, path), output.locations);
        }
    }
}

TEST(SplitMessages, ReadsRealOutputsByTheVerdictAlone) {
    ExpectRealOutputs(nullptr);
}

TEST(SplitMessages, ReadsRealOutputsWithThisPerlsCatalogue) {
    // The table's shapes with a catalogue hold for the perl it was recorded with. Another version
    // may word or class a message differently, so the test is skipped with the reason.
    if (const auto why = testing::WhyNotTheRecordingPerl())
        GTEST_SKIP() << *why;
    ExpectRealOutputs(testing::ThisPerlsCatalogue());
}

// The table is what this perl prints: run it on each script, from a folder whose name has a
// blank and Japanese in it, and read what it says.
TEST(SplitMessages, TheTableIsWhatThisPerlPrints) {
    if (const auto why = testing::WhyNotTheRecordingPerl())
        GTEST_SKIP() << *why;
    const DiagnosticCatalogue* catalogue = testing::ThisPerlsCatalogue();
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / fs::path(u8"vantrel diag \u65E5\u672C");
    // A random number keeps two runs at the same time out of each other's folder. It is added to
    // the last part of the path, after a blank, and makes no folder of its own.
    folder += std::string(" ").append(std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    // Removes the folder when the test ends by whatever way, also when an ASSERT in the loop
    // returns early. It keeps its own copy of the path.
    struct RemoveFolder {
        fs::path folder;
        ~RemoveFolder() {
            // The overload that takes an error code is used because an exception that leaves a
            // destructor ends the program. A folder that can't be removed is left behind.
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } const removeFolder{folder};
    int index = 0;
    for (const RealOutput& output : kRealOutputs) {
        SCOPED_TRACE(output.name);
        const fs::path script =
            folder / std::string("case ").append(std::to_string(index++)).append(".pl");
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before perl reads it. Binary mode keeps its line breaks as they are in
        // the table.
        std::ofstream(script, std::ios::binary) << output.script;
        const std::string path = script.string();
        // -w turns warnings on and -c checks the script without running its main part. The path is
        // quoted because the folder's and the script's names hold blanks.
        const std::optional<testing::PerlRun> run = testing::RunPerl("-wc \"" + path + "\"");
        ASSERT_TRUE(run.has_value());
        // Compared byte for byte with the table, before any line ending is changed. If this fails,
        // the table no longer describes this perl, and the shapes below can't be relied on either.
        EXPECT_EQ(run->err, WithScriptPath(output.output, path));
        const std::string pane = PaneTextFromBytes(run->err);
        const std::vector<PerlMessage> messages = SplitMessages(pane, catalogue, path);
        EXPECT_EQ(ShapeOf(messages), output.withCatalogue.shape);
        EXPECT_EQ(LocationsOf(pane, messages, path), output.locations);
    }
}

// perl quotes source text after "near", and the quote may run over several lines and hold
// quotation marks itself. The cases fix which mark ends it, as that decides which lines belong to
// the message.
TEST(SplitMessages, KeepsQuotedSourceTextWithItsMessage) {
    struct Case {
        const char* name;
        std::string text;
        const char* shape;
    };
    // In the first case the mark after "a" ends its line, but the next line, }", does not look
    // like a message, while the line after that one is a verdict; so the second mark closes the
    // quote and the message has two lines. For the limit, count the characters between the marks:
    // "x", the break and kNearTextLimit - 2 more make exactly kNearTextLimit and are accepted,
    // while kNearTextLimit more make two too many, and the message falls back to its first line.
    const Case cases[] = {
        {"a quoted line ending in a quote is not the end",
         "syntax error at a.pl line 2, near \"print \"a\"\n"
         "}\"\n"
         "a.pl had compilation errors.\n",
         "E2 F1"},
        {"a quote that ends the first line ends the message when a message follows",
         "syntax error at a.pl line 2, near \"print \"a\"\n"
         "syntax error at a.pl line 3, near \"}\"\n",
         "E1 E1"},
        {"an indented note follows the closing quote",
         "String found where operator expected at a.pl line 2, near \"x\n"
         "\"a\"\"\n"
         "\t(Missing semicolon on previous line?)\n"
         "a.pl had compilation errors.\n",
         "E3 F1"},
        {"the closing quote on the last line of the text",
         "syntax error at a.pl line 2, near \")\n"
         ")\n"
         "\"",
         "E3"},
        {"no closing quote at all: one line, the rest are messages of their own",
         "syntax error at a.pl line 2, near \")\n"
         "stray\n"
         "a.pl had compilation errors.\n",
         "E1 E1 F1"},
        {"no line after a closing quote looks like a message: the first closing quote (the "
         "lines after it, naming no place, are one message)",
         "syntax error at a.pl line 2, near \"a\"\n"
         "b\"\n"
         "c\"\n"
         "d\n",
         "E1 E3"},
        {"blank lines inside the quoted text",
         "syntax error at a.pl line 5, near \")\n"
         "\n"
         "\n"
         "\"\n"
         "a.pl had compilation errors.\n",
         "E4 F1"},
        {"quoted text beyond the limit is not looked for",
         "syntax error at a.pl line 2, near \"x\n" + std::string(kNearTextLimit, 'y') +
             "\"\n"
             "a.pl had compilation errors.\n",
         "E1 E1 F1"},
        {"quoted text just within the limit",
         "syntax error at a.pl line 2, near \"x\n" + std::string(kNearTextLimit - 2, 'y') +
             "\"\n"
             "a.pl had compilation errors.\n",
         "E2 F1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShapeOf(SplitMessages(c.text, nullptr)), c.shape);
    }
}

TEST(SplitMessages, CountsLinesOfThePaneText) {
    struct Case {
        const char* name;
        std::string text;
        const char* shape;
        std::vector<std::size_t> firstLines;
    };
    const Case cases[] = {
        {"empty", "", "", {}},
        {"only line breaks", "\n\n", "", {}},
        {"no final line break", "a.pl syntax OK", "O1", {0}},
        {"Windows line breaks",
         "Useless use of a constant (42) in void context at a.pl line 2.\r\n\tnote\r\na.pl "
         "syntax OK\r\n",
         "W2 O1",
         {0, 2}},
        {"empty lines belong to no message and end one",
         "\nx at a.pl line 1.\n\n\tindented after an empty line\na.pl syntax OK\n",
         "W1 W1 O1",
         {1, 3, 4}},
        {"an indented first line is a message, and names no place: the next line is its",
         "  (note)\nmore\n",
         "E2",
         {0}},
        {"the program's own notices",
         std::string("x at a.pl line 1.\n") + texts::kCheckStoppedNotice + "\n" +
             texts::kCaptureFailedNotice + "\n",
         "E1 N1 N1",
         {0, 1, 2}},
    };
    // The shape tells how many lines a message has, and the first lines tell where it stands; a
    // gap left by an empty line shows in the second alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PerlMessage> messages = SplitMessages(c.text, nullptr);
        EXPECT_EQ(ShapeOf(messages), c.shape);
        std::vector<std::size_t> firstLines;
        for (const PerlMessage& message : messages) {
            firstLines.push_back(message.firstLine);
        }
        EXPECT_EQ(firstLines, c.firstLines);
    }
}

// A message the catalogue does not know goes by the verdict, as every message does without one;
// before "syntax OK" no message is an error. A line that names no place goes on to the next
// unless the catalogue knows that one as a message of its own.
TEST(SplitMessages, UnknownMessagesGoByTheVerdict) {
    // A small catalogue that knows two of the three messages used below; "stop here" is the
    // unknown one.
    std::vector<DiagnosticEntry> entries = {
        {"Useless use of %s in void context", "W", MessageClass::Warning},
        {"syntax error", "F", MessageClass::Error},
    };
    const DiagnosticCatalogue catalogue(std::move(entries));
    const std::string ok = "stop here\n"
                           "Useless use of a constant (42) in void context at a.pl line 2.\n"
                           "syntax error at a.pl line 3, at EOF\n"
                           "a.pl syntax OK\n";
    // "syntax error" is an error in the catalogue and comes out as a warning here, because "syntax
    // OK" at the end overrules it. "stop here" names no place but stays alone, as the catalogue
    // knows the next line as a message of its own.
    EXPECT_EQ(ShapeOf(SplitMessages(ok, &catalogue)), "W1 W1 W1 O1");
    // With no catalogue nothing marks the second line as a new message, so "stop here" takes it in
    // and the two are one message of two lines.
    EXPECT_EQ(ShapeOf(SplitMessages(ok, nullptr)), "W2 W1 O1");
    const std::string failed = "stop here\n"
                               "Useless use of a constant (42) in void context at a.pl line 2.\n"
                               "syntax error at a.pl line 3, at EOF\n";
    // With no "syntax OK" the catalogue's classes stand: the useless use stays a warning, while
    // the unknown "stop here" counts as an error.
    EXPECT_EQ(ShapeOf(SplitMessages(failed, &catalogue)), "E1 W1 E1");
    EXPECT_EQ(ShapeOf(SplitMessages(failed, nullptr)), "E2 E1");
    // A catalogue without entries must behave just as a null one does.
    const DiagnosticCatalogue empty;
    EXPECT_EQ(ShapeOf(SplitMessages(failed, &empty)), "E2 E1");
}

TEST(MessageAtLine, FindsTheMessageALineBelongsTo) {
    const std::vector<PerlMessage> messages =
        SplitMessages("syntax error at a.pl line 3, near \")\n"
                      ")\n"
                      "\"\n"
                      "\n"
                      "x at a.pl line 1.\n"
                      "\tcalled at a.pl line 2\n"
                      "a.pl had compilation errors.\n",
                      nullptr);
    // Three messages must be there before their addresses are taken below.
    ASSERT_EQ(ShapeOf(messages), "E3 E2 F1");
    const std::pair<std::size_t, const PerlMessage*> cases[] = {
        {0, &messages[0]}, {2, &messages[0]}, {3, nullptr}, {4, &messages[1]},
        {5, &messages[1]}, {6, &messages[2]}, {7, nullptr}, {1000, nullptr},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        // Compares addresses, not contents: the result points into the vector that was passed in,
        // so it is valid only as long as that vector is neither changed nor destroyed.
        EXPECT_EQ(MessageAtLine(messages, line), message);
    }
    EXPECT_EQ(MessageAtLine({}, 0), nullptr);
}

} // namespace
} // namespace vantrel::core

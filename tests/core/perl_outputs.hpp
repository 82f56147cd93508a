// What perl 5.36 writes to its standard error for `perl -wc SCRIPT` on small scripts, captured
// from the real interpreter, with what the program makes of each output as the result pane
// shows it (a lone CR shows as a line break).
#pragma once

#include "core/check_summary.hpp"
#include "core/perl_messages.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::core::testing {

// SplitMessages' result written short: per message a letter for its kind (E error, W warning,
// O "syntax OK", F failure verdict, N the program's own notice) and its line count.
std::string ShapeOf(const std::vector<PerlMessage>& messages);

// Per message of `paneText` the line it names, "-" for none, "?" + file when it names another
// file than `scriptPath`.
std::string LocationsOf(std::string_view paneText, const std::vector<PerlMessage>& messages,
                        std::string_view scriptPath);

// `text` with every "SCRIPT" replaced by `scriptPath`.
std::string WithScriptPath(std::string_view text, std::string_view scriptPath);

// What one output should come to under one way of classing its messages. The three fields have to
// agree: the summary counts the E and W letters of the shape, not their line counts, and leaves
// the failure verdict out, so "W2 W1 W2 W2 E1 E1 F1" gives "2 errors, 4 warnings". The colour
// follows from the same counts: red with an error, amber for "syntax OK" with warnings, green for
// "syntax OK" alone.
struct Expected {
    const char* shape;
    const char* summary;
    SummaryColour colour;
};

struct RealOutput {
    const char* name;
    const char* script;
    const char* output; // "SCRIPT" stands for the script's path
    const char* locations;
    Expected withCatalogue;    // messages classed by the real perldiag
    Expected withoutCatalogue; // messages classed by the verdict alone
};

// Paths the outputs are read with: perl writes them as it was given them.
inline const char* const kScriptPaths[] = {
    "/home/user/scripts/check.pl",
    "C:\\Users\\\xE5\xA4\xAA\xE9\x83\x8E\\my script.pl", // C:\Users\太郎\my script.pl
    "/srv/look at this/x line 3.pl",
};

// The two shapes differ where a warning precedes a failure: "warning then error" is "W1 E1 F1"
// with the catalogue and "E1 E1 F1" without, as the verdict alone makes each message before it an
// error. Other rows fix single edge cases: "unterminated string" has no verdict line, "warn with a
// lone CR" counts two lines because the CR shows as a break, and "too many errors" has ten errors
// from eleven bad lines. A test runs `script` and compares what perl prints with `output`, so the
// two have to be changed together, from a real run.
inline const RealOutput kRealOutputs[] = {
    {"clean",
     "use strict;\n"
     "use warnings;\n"
     "print \"hello\\n\";\n",
     "SCRIPT syntax OK\n",
     "-",
     {"O1", "syntax OK", SummaryColour::Green},
     {"O1", "syntax OK", SummaryColour::Green}},
    {"syntax error",
     "my $x = 1\n"
     "my $y = 2;\n",
     "syntax error at SCRIPT line 2, near \"my \"\n"
     "SCRIPT had compilation errors.\n",
     "2 -",
     {"E1 F1", "1 error", SummaryColour::Red},
     {"E1 F1", "1 error", SummaryColour::Red}},
    {"missing brace",
     "sub f {\n"
     "    if (1) {\n"
     "        print \"x\";\n"
     "}\n",
     "Missing right curly or square bracket at SCRIPT line 4, at end of line\n"
     "syntax error at SCRIPT line 4, at EOF\n"
     "SCRIPT had compilation errors.\n",
     "4 4 -",
     {"E1 E1 F1", "2 errors", SummaryColour::Red},
     {"E1 E1 F1", "2 errors", SummaryColour::Red}},
    {"unknown variable under strict",
     "use strict;\n"
     "$foo = 1;\n"
     "print $bar;\n",
     "Global symbol \"$foo\" requires explicit package name (did you forget to declare \"my "
     "$foo\"?) at SCRIPT line 2.\n"
     "Global symbol \"$bar\" requires explicit package name (did you forget to declare \"my "
     "$bar\"?) at SCRIPT line 3.\n"
     "SCRIPT had compilation errors.\n",
     "2 3 -",
     {"E1 E1 F1", "2 errors", SummaryColour::Red},
     {"E1 E1 F1", "2 errors", SummaryColour::Red}},
    {"useless constant",
     "\"abc\";\n"
     "42;\n"
     "print \"ok\\n\";\n",
     "Useless use of a constant (\"abc\") in void context at SCRIPT line 1.\n"
     "Useless use of a constant (42) in void context at SCRIPT line 2.\n"
     "SCRIPT syntax OK\n",
     "1 2 -",
     {"W1 W1 O1", "syntax OK, 2 warnings", SummaryColour::Amber},
     {"W1 W1 O1", "syntax OK, 2 warnings", SummaryColour::Amber}},
    {"name used only once",
     "$main::lonely = 1;\n",
     "Name \"main::lonely\" used only once: possible typo at SCRIPT line 1.\n"
     "SCRIPT syntax OK\n",
     "1 -",
     {"W1 O1", "syntax OK, 1 warning", SummaryColour::Amber},
     {"W1 O1", "syntax OK, 1 warning", SummaryColour::Amber}},
    {"precedence",
     "my $x = 1;\n"
     "print $x if $x = 1;\n"
     "return 1 or 2;\n",
     "Found = in conditional, should be == at SCRIPT line 2.\n"
     "Possible precedence issue with control flow operator at SCRIPT line 3.\n"
     "Useless use of a constant (2) in void context at SCRIPT line 3.\n"
     "SCRIPT syntax OK\n",
     "2 3 3 -",
     {"W1 W1 W1 O1", "syntax OK, 3 warnings", SummaryColour::Amber},
     {"W1 W1 W1 O1", "syntax OK, 3 warnings", SummaryColour::Amber}},
    {"notes on tabbed lines",
     "my $x = 1;\n"
     "my $y = $x foo 3;\n"
     "print \"a\" \"b\";\n",
     "Bareword found where operator expected at SCRIPT line 2, near \"$x foo\"\n"
     "\t(Missing operator before foo?)\n"
     "Unquoted string \"foo\" may clash with future reserved word at SCRIPT line 2.\n"
     "Number found where operator expected at SCRIPT line 2, near \"foo 3\"\n"
     "\t(Do you need to predeclare foo?)\n"
     "String found where operator expected at SCRIPT line 3, near \"\"a\" \"b\"\"\n"
     "\t(Missing operator before  \"b\"?)\n"
     "syntax error at SCRIPT line 2, near \"$x foo \"\n"
     "syntax error at SCRIPT line 3, near \"\"a\" \"b\"\"\n"
     "SCRIPT had compilation errors.\n",
     "2 2 2 3 2 3 -",
     {"W2 W1 W2 W2 E1 E1 F1", "2 errors, 4 warnings", SummaryColour::Red},
     {"E2 E1 E2 E2 E1 E1 F1", "6 errors", SummaryColour::Red}},
    {"runaway string note",
     "my $s = \"abc\n"
     "def\" foo;\n",
     "Bareword found where operator expected at SCRIPT line 2, near \"def\" foo\"\n"
     "  (Might be a runaway multi-line \"\" string starting on line 1)\n"
     "Unquoted string \"foo\" may clash with future reserved word at SCRIPT line 2.\n"
     "syntax error at SCRIPT line 2, near \"def\" foo\"\n"
     "SCRIPT had compilation errors.\n",
     "2 2 2 -",
     {"W2 W1 E1 F1", "1 error, 2 warnings", SummaryColour::Red},
     {"E2 E1 E1 F1", "3 errors", SummaryColour::Red}},
    {"near text over lines",
     "if ($x)\n"
     ")\n"
     "{\n"
     "}\n",
     "syntax error at SCRIPT line 3, near \")\n"
     ")\n"
     "\"\n"
     "SCRIPT had compilation errors.\n",
     "3 -",
     {"E3 F1", "1 error", SummaryColour::Red},
     {"E3 F1", "1 error", SummaryColour::Red}},
    {"near text holding a quote",
     "if ($x)\n"
     "\"a\"\n"
     ")\n"
     "{\n"
     "}\n",
     "String found where operator expected at SCRIPT line 2, near \")\n"
     "\"a\"\"\n"
     "\t(Missing semicolon on previous line?)\n"
     "syntax error at SCRIPT line 2, near \")\n"
     "\"a\"\"\n"
     "SCRIPT had compilation errors.\n",
     "2 2 -",
     {"W3 E2 F1", "1 error, 1 warning", SummaryColour::Red},
     {"E3 E2 F1", "2 errors", SummaryColour::Red}},
    {"near text then a message",
     "foo(\"a\"\n"
     ")\n"
     "{\n",
     "syntax error at SCRIPT line 3, near \")\n"
     "{\"\n"
     "Missing right curly or square bracket at SCRIPT line 3, at end of line\n"
     "SCRIPT had compilation errors.\n",
     "3 3 -",
     {"E2 E1 F1", "2 errors", SummaryColour::Red},
     {"E2 E1 F1", "2 errors", SummaryColour::Red}},
    {"warning then error",
     "\"abc\";\n"
     "my $x = 1 if $x = 2;\n"
     "my $y = ;\n",
     "Found = in conditional, should be == at SCRIPT line 2.\n"
     "syntax error at SCRIPT line 3, near \"= ;\"\n"
     "SCRIPT had compilation errors.\n",
     "2 3 -",
     {"W1 E1 F1", "1 error, 1 warning", SummaryColour::Red},
     {"E1 E1 F1", "2 errors", SummaryColour::Red}},
    {"BEGIN dies",
     "BEGIN { die \"stop here\\n\" }\n"
     "print 1;\n",
     "stop here\n"
     "BEGIN failed--compilation aborted at SCRIPT line 1.\n",
     "- 1",
     {"E1 F1", "1 error", SummaryColour::Red},
     {"E1 F1", "1 error", SummaryColour::Red}},
    {"BEGIN not safe",
     "my $x = ;\n"
     "use strict;\n",
     "syntax error at SCRIPT line 1, near \"= ;\"\n"
     "BEGIN not safe after errors--compilation aborted at SCRIPT line 2.\n",
     "1 2",
     {"E1 F1", "1 error", SummaryColour::Red},
     {"E1 F1", "1 error", SummaryColour::Red}},
    {"CHECK dies",
     "CHECK { die \"in check\\n\" }\n",
     "in check\n"
     "CHECK failed--call queue aborted.\n",
     "- -",
     {"E1 F1", "1 error", SummaryColour::Red},
     {"E1 F1", "1 error", SummaryColour::Red}},
    {"confess in BEGIN",
     "BEGIN { require Carp; Carp::confess(\"boom\") }\n",
     "boom at SCRIPT line 1.\n"
     "\tmain::BEGIN() called at SCRIPT line 1\n"
     "\teval {...} called at SCRIPT line 1\n"
     "BEGIN failed--compilation aborted at SCRIPT line 1.\n",
     "1 1",
     {"E3 F1", "1 error", SummaryColour::Red},
     {"E3 F1", "1 error", SummaryColour::Red}},
    {"unterminated string",
     "my $s = \"abc\n",
     "Can't find string terminator '\"' anywhere before EOF at SCRIPT line 1.\n",
     "1",
     {"E1", "1 error", SummaryColour::Red},
     {"E1", "1 error", SummaryColour::Red}},
    {"too many errors",
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n"
     "$x = ;\n",
     "syntax error at SCRIPT line 1, near \"= ;\"\n"
     "syntax error at SCRIPT line 2, near \"= ;\"\n"
     "syntax error at SCRIPT line 3, near \"= ;\"\n"
     "syntax error at SCRIPT line 4, near \"= ;\"\n"
     "syntax error at SCRIPT line 5, near \"= ;\"\n"
     "syntax error at SCRIPT line 6, near \"= ;\"\n"
     "syntax error at SCRIPT line 7, near \"= ;\"\n"
     "syntax error at SCRIPT line 8, near \"= ;\"\n"
     "syntax error at SCRIPT line 9, near \"= ;\"\n"
     "syntax error at SCRIPT line 10, near \"= ;\"\n"
     "SCRIPT has too many errors.\n",
     "1 2 3 4 5 6 7 8 9 10 -",
     {"E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 F1", "10 errors", SummaryColour::Red},
     {"E1 E1 E1 E1 E1 E1 E1 E1 E1 E1 F1", "10 errors", SummaryColour::Red}},
    {"eval messages",
     "BEGIN { eval \"1 +* 2\"; print STDERR $@; }\n"
     "BEGIN { eval \"die q(oops)\"; print STDERR $@; }\n",
     "Argument \"*main::2\" isn't numeric in addition (+) at (eval 1) line 1.\n"
     "oops at (eval 2) line 1.\n"
     "SCRIPT syntax OK\n",
     "- - -",
     {"W1 W1 O1", "syntax OK, 2 warnings", SummaryColour::Amber},
     {"W1 W1 O1", "syntax OK, 2 warnings", SummaryColour::Amber}},
    {"die over two lines in BEGIN",
     "BEGIN { die \"first line\\nsecond line\" }\n",
     "first line\n"
     "second line at SCRIPT line 1.\n"
     "BEGIN failed--compilation aborted at SCRIPT line 1.\n",
     "1 1",
     {"E2 F1", "1 error", SummaryColour::Red},
     {"E2 F1", "1 error", SummaryColour::Red}},
    {"warn with a lone CR",
     "BEGIN { warn \"foo\\rbar\" }\n"
     "print 1;\n",
     "foo\rbar at SCRIPT line 1.\n"
     "SCRIPT syntax OK\n",
     "1 -",
     {"W2 O1", "syntax OK, 1 warning", SummaryColour::Amber},
     {"W2 O1", "syntax OK, 1 warning", SummaryColour::Amber}},
    {"warn quoting a syntax error",
     "BEGIN { warn \"syntax error at x.pl line 3, near \\\"x y\\\"\\n\" }\n"
     "print 1;\n",
     "syntax error at x.pl line 3, near \"x y\"\n"
     "SCRIPT syntax OK\n",
     "?x.pl -",
     {"W1 O1", "syntax OK, 1 warning", SummaryColour::Amber},
     {"W1 O1", "syntax OK, 1 warning", SummaryColour::Amber}},
};

} // namespace vantrel::core::testing

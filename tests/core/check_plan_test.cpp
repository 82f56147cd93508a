/*
 * Checks the plan made for running perl on a script: interpreter, working folder, project root,
 * taint switch, include folders and the final argument list. Each test fills a CheckRequest,
 * passes it to PlanCheck with a file tree held in memory, and compares the resulting plan; some
 * also compare the report DescribePlan makes from it. The file tree supplies the project markers,
 * library folders and #! lines that the plan depends on. The last test covers the list of
 * interpreters to try.
 */
#include "core/check_plan.hpp"

#include "memory_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::core {
namespace {

using testing::MemoryFiles;
using Arguments = std::vector<std::string>;

// The interpreter and PERL5LIB stay at their defaults unless a test sets them afterwards. The
// archname must match the folder under local/lib/perl5 in Tree(), or the architecture folder drops
// out of the expected plans.
CheckRequest Request(std::string script, std::string option = "-wc") {
    CheckRequest request;
    request.scriptPath = std::move(script);
    request.option = std::move(option);
    request.home = "/home/u";
    request.archname = "x86_64-linux";
    return request;
}

// Built once and shared by the tests, so a new entry can change the plan of every script near it.
// The #! lines cover a clustered switch before a carriage return (-wT) and a switch behind env -S
// (-t).
const MemoryFiles& Tree() {
    static const MemoryFiles files({
        {"/home/u/p/cpanfile"},
        {"/home/u/p/lib/"},
        {"/home/u/p/local/lib/perl5/x86_64-linux/"},
        {"/home/u/p/t/lib/"},
        {"/home/u/p/script/app.pl", "#!/usr/bin/perl\nuse MyApp::Util;\n"},
        {"/home/u/p/script/taint.pl", "#!/usr/bin/perl -wT\r\nuse strict;\n"},
        {"/home/u/p/t/basic.t", "use TestHelper;\n"},
        {"/home/u/loose/a.pl", "#!/usr/bin/env -S perl -t\nuse lib '.';\n"},
        {"/home/u/loose/-e.pl", "1;\n"},
    });
    return files;
}

TEST(CheckPlan, ProjectScript) {
    const CheckPlan plan = PlanCheck(Tree(), Request("/home/u/p/script/app.pl"));
    EXPECT_EQ(plan.interpreter, "perl");
    EXPECT_EQ(plan.workingFolder, "/home/u/p");
    EXPECT_EQ(plan.project, (ProjectRoot{"/home/u/p", "cpanfile"}));
    EXPECT_EQ(plan.taintSwitch, "");
    // The order is fixed: interpreter, option words, include folders, "--", script. The tree also
    // has t/lib, which must not be added for a script outside t.
    EXPECT_EQ(
        plan.arguments,
        (Arguments{"perl", "-wc", "-I/home/u/p/lib", "-I/home/u/p/local/lib/perl5",
                   "-I/home/u/p/local/lib/perl5/x86_64-linux", "--", "/home/u/p/script/app.pl"}));
    EXPECT_EQ(DescribePlan(plan), "Interpreter: perl\n"
                                  "Working folder: /home/u/p (project root, found by cpanfile)\n"
                                  "Include folders added:\n"
                                  "  /home/u/p/lib (project library, root found by cpanfile)\n"
                                  "  /home/u/p/local/lib/perl5 (carton folder)\n"
                                  "  /home/u/p/local/lib/perl5/x86_64-linux (carton folder, "
                                  "this perl's architecture)\n"
                                  "Taint: off");
}

TEST(CheckPlan, TaintPassesPerl5LibOn) {
    CheckRequest request = Request("/home/u/p/script/taint.pl", "");
    request.interpreter = "/opt/perl/bin/perl";
    // Four entries, of which two survive: the empty one between the colons is dropped, and
    // /home/u/p/lib is already there as the project library. The slash at the end of /opt/y/ is
    // kept.
    request.perl5lib = "/opt/x::/home/u/p/lib:/opt/y/";
    const CheckPlan plan = PlanCheck(Tree(), request);
    EXPECT_EQ(plan.taintSwitch, "-T");
    // The option is empty, so -T directly follows the interpreter. Perl refuses a -T that stands
    // on the #! line alone, which is why it has to be on the command line too.
    EXPECT_EQ(plan.arguments,
              (Arguments{"/opt/perl/bin/perl", "-T", "-I/home/u/p/lib",
                         "-I/home/u/p/local/lib/perl5", "-I/home/u/p/local/lib/perl5/x86_64-linux",
                         "-I/opt/x", "-I/opt/y/", "--", "/home/u/p/script/taint.pl"}));
    EXPECT_EQ(plan.includes.back().reason, "PERL5LIB, which taint mode ignores");
    EXPECT_NE(DescribePlan(plan).find("Taint: -T, from the #! line"), std::string::npos);

    // Without taint perl reads PERL5LIB itself.
    request.scriptPath = "/home/u/p/script/app.pl";
    // The same PERL5LIB now adds nothing: the three includes are the project's lib and its two
    // carton folders.
    EXPECT_EQ(PlanCheck(Tree(), request).includes.size(), 3u);
}

TEST(CheckPlan, LooseScriptRunsInItsOwnFolder) {
    CheckRequest request = Request("/home/u/loose/a.pl", R"(-w -c "-Imy lib")");
    const CheckPlan plan = PlanCheck(Tree(), request);
    EXPECT_EQ(plan.project, std::nullopt);
    EXPECT_EQ(plan.workingFolder, "/home/u/loose");
    // The quoted option word becomes one argument, blank included, and the taint switch comes
    // after the option's own words.
    EXPECT_EQ(plan.arguments,
              (Arguments{"perl", "-w", "-c", "-Imy lib", "-t", "--", "/home/u/loose/a.pl"}));
    EXPECT_NE(DescribePlan(plan).find("no project found"), std::string::npos);

    // A script named like an option stays the script; one that cannot be read has no taint.
    const CheckPlan odd = PlanCheck(Tree(), Request("/home/u/loose/-e.pl"));
    EXPECT_EQ(odd.arguments, (Arguments{"perl", "-wc", "--", "/home/u/loose/-e.pl"}));
    // This script is not in the tree, so its folder can come only from the path's text. Planning
    // still succeeds and gives a complete command.
    const CheckPlan gone = PlanCheck(Tree(), Request("/nowhere/x.pl"));
    EXPECT_EQ(gone.workingFolder, "/nowhere");
    EXPECT_EQ(gone.arguments, (Arguments{"perl", "-wc", "--", "/nowhere/x.pl"}));
}

TEST(CheckPlan, WindowsListSeparator) {
    const MemoryFiles files({{R"(C:\p\dist.ini)"}, {R"(C:\p\bin\x.pl)", "#!perl -T\n"}},
                            kWindowsPathStyle);
    CheckRequest request;
    request.scriptPath = R"(C:\p\bin\x.pl)";
    request.option = "-c";
    // The semicolon separates the entries here, since a colon is part of each drive letter. The
    // blank in the second folder needs no quotes because each folder is an argument of its own.
    request.perl5lib = R"(C:\a;D:\b c)";
    request.style = kWindowsPathStyle;
    const CheckPlan plan = PlanCheck(files, request);
    EXPECT_EQ(plan.workingFolder, R"(C:\p)");
    EXPECT_EQ(plan.arguments, (Arguments{"perl", "-c", "-T", R"(-IC:\a)", R"(-ID:\b c)", "--",
                                         R"(C:\p\bin\x.pl)"}));
}

// A configured interpreter is the sole candidate, with no fallback to the usual places. Without
// one, the bare name comes first, followed on Windows by fixed paths in this order.
TEST(InterpreterCandidates, ConfiguredElseTheUsualPlaces) {
    EXPECT_EQ(InterpreterCandidates("/opt/perl", kPosixPathStyle), Arguments{"/opt/perl"});
    EXPECT_EQ(InterpreterCandidates("", kPosixPathStyle), Arguments{"perl"});
    EXPECT_EQ(InterpreterCandidates(R"(D:\perl.exe)", kWindowsPathStyle),
              Arguments{R"(D:\perl.exe)"});
    EXPECT_EQ(InterpreterCandidates("", kWindowsPathStyle),
              (Arguments{"perl", R"(C:\Strawberry\perl\bin\perl.exe)", R"(C:\Perl64\bin\perl.exe)",
                         R"(C:\Perl\bin\perl.exe)"}));
}

} // namespace
} // namespace vantrel::core

#include "core/shebang_switches.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::core {
namespace {

TEST(TaintSwitch, ReadFromTheFirstLine) {
    struct Case {
        std::string line;
        std::string taint;
    };
    const Case cases[] = {
        {"#!/usr/bin/perl -T", "-T"},
        {"#!/usr/bin/perl -wT", "-T"},
        {"#!/usr/bin/perl -w -T", "-T"},
        {"#! /usr/local/bin/perl5.36.0 -t", "-t"},
        {"#!/usr/bin/perl -tT", "-T"},
        {"#!perl -T", "-T"},
        {"#!/usr/bin/env -S perl -T", "-T"},
        {"#!/usr/bin/env perl -wT", "-T"},
        {R"(#!C:\Strawberry\perl\bin\perl.exe -T)", "-T"},
        {"#!/usr/bin/perl -l -T", "-T"},
        {"#!/usr/bin/perl -0777T", "-T"},
        {"#!/usr/bin/perl -0x1FT", "-T"},
        {"#!/usr/bin/perl\t-T\r", "-T"},
        {"#!/usr/bin/perl", ""},
        {"#!/usr/bin/perl -w", ""},
        {"#!/usr/bin/perl -MTest::More", ""},  // the T names a module
        {"#!/usr/bin/perl -ITmp", ""},         // the T begins a folder
        {"#!/usr/bin/perl -Mstrict -T", "-T"}, // a word of its own after it
        {"#!/usr/bin/perl -w -- -T", ""},
        {"#!/usr/bin/perl -w x -T", ""},
        {"#!/bin/sh -T", ""},
        {"#!/usr/bin/python -T", ""},
        {"# -T", ""},
        {" #!/usr/bin/perl -T", ""},
        {"use strict; # -T", ""},
        {"", ""},
        // A NUL is a byte of a word like any other: it ends no word, and no switch is "\0".
        {std::string("#!/usr/bin/perl\0 -T", 19), "-T"},
        {std::string("#!/usr/bin/perl -w\0T", 20), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TaintSwitchOfFirstLine(c.line), c.taint);
    }
}

TEST(TaintSwitch, FirstLineOfAFilesStart) {
    EXPECT_EQ(FirstLineOf("#!/usr/bin/perl -T\r\nuse strict;\n"), "#!/usr/bin/perl -T");
    EXPECT_EQ(FirstLineOf("#!perl"), "#!perl");
    EXPECT_EQ(FirstLineOf("\n#!perl -T\n"), "");
    // A line cut at the read limit is read as far as it goes, and a -T beyond it is not seen.
    const std::string longLine = "#!/usr/bin/perl -w" + std::string(1 << 20, 'w') + "T";
    EXPECT_EQ(TaintSwitchOfFirstLine(FirstLineOf(longLine.substr(0, kFirstLineLimit))), "");
}

} // namespace
} // namespace vantrel::core

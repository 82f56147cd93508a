#!/usr/bin/perl
# Does not compile: the closing brace of the loop is missing.
use strict;
use warnings;

for my $i (1 .. 3) {
    print "line $i\n";

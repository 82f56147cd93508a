#!/usr/bin/perl
# A tidy script: `perl -wc` reports only "syntax OK".
use strict;
use warnings;

my @words = qw(alpha beta gamma);
for my $word (@words) {
    printf "%-6s has %d letters\n", $word, length $word;
}

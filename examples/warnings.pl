#!/usr/bin/perl
# Compiles, but `perl -wc` warns: a variable used only once and a useless constant.
$unused_name = 1;
my $count = 2;
"a constant in void context";
print "$count\n";

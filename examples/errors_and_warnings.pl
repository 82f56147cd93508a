#!/usr/bin/perl
# Does not compile, and says why in two kinds of message: a warning (a variable declared twice)
# and an error (a variable never declared under strict).
use strict;
use warnings;

my $name = "first";
my $name = "second";
print "$name\n";
print $count;

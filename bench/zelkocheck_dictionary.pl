#!/usr/bin/perl
# Reads a dictionary that dicrows_dictionary.pl wrote and writes it with
# nothing for zelkocheck's warnings of repeats, at most BYTES bytes: in
# each row before あ the lines of one reading stand together and a line
# that repeats an earlier one is left out; every line of the large あ row
# (the generator's pool written over and over) gets a reading of its own;
# a word that repeats an earlier one of its entry is left out.
#
# Usage: zelkocheck_dictionary.pl BYTES < generated.dic > zelko.dic
use strict;
use warnings;

my $limit = shift // die "usage: $0 BYTES\n";
binmode STDIN;
binmode STDOUT;
$/ = "\r\n";

my $A = "\x82\xA0";
my ($row, @lines) = ("");
my ($total, $count) = (0, 0);

# The lines of a row, grouped by reading in the order each first comes.
sub flush_row {
    my (%of, @readings, %seen);
    for my $line (@lines) {
        next if $seen{$line}++;
        my ($reading) = $line =~ /^:([^;]*);/;
        push @readings, $reading unless exists $of{$reading};
        push @{ $of{$reading} }, $line;
    }
    print @{ $of{$_} } for @readings;
    @lines = ();
}

# The line without the words that repeat earlier ones.
sub distinct_words {
    my ($line) = @_;
    my ($header, $words) = $line =~ /^(:[^\/]*\/)(.*)\r\n$/s or return $line;
    my %seen;
    my @kept = grep { !$seen{$_}++ } split m{/}, $words;
    return $header . join("", map { "$_/" } @kept) . "\r\n";
}

while (my $line = <STDIN>) {
    $line = distinct_words($line);
    my $head = substr($line, 1, 2);
    if ($head eq $A) {
        flush_row() if @lines;
        # The reading: あ and four kana that count the lines (83^4 of them).
        my $n = $count++;
        my $digits = join "", map { my $d = $n % 83; $n = int($n / 83); pack("CC", 0x82, 0x9F + $d) } 1 .. 4;
        $line =~ s/^:[^;]*;/:$A$digits;/;
        last if $total + length($line) > $limit;
        print $line;
        $total += length $line;
        next;
    }
    if ($head ne $row) {
        flush_row();
        $row = $head;
    }
    push @lines, $line;
    $total += length $line;
}
flush_row();
1 while <STDIN>;  # the rest read, so that a generator writing into a pipe ends well

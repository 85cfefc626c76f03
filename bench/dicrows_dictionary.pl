#!/usr/bin/perl
# Writes a dictionary of about BYTES bytes to standard output, Shift-JIS
# with CR LF, in the shape of a real one: entries with hiragana headers and
# a few kanji words each, in descending row order from ん, every row but
# the last well under the 16383-byte limit; then one large あ row that
# fills the rest. The same BYTES always gives the same file.
#
# Usage: dicrows_dictionary.pl BYTES > zelko.dic
use strict;
use warnings;

my $target = shift // die "usage: $0 BYTES\n";
srand(1);
binmode STDOUT;

# Row heads ん ... い; あ comes last.
my @heads = (0xF1, 0xED, 0xEB, 0xEA, 0xE9, 0xE8, 0xE7, 0xE6, 0xE4, 0xE2,
             0xE0, 0xDF, 0xDE, 0xDD, 0xDC, 0xDB, 0xDA, 0xD9, 0xD8, 0xD7,
             0xD6, 0xD5, 0xD4, 0xD3, 0xD2, 0xD1, 0xD0, 0xCF, 0xCE, 0xCD,
             0xCC, 0xCB, 0xCA, 0xC9, 0xC8, 0xC7, 0xC6, 0xC5, 0xC4, 0xC3,
             0xC2, 0xC0, 0xBF, 0xBE, 0xBD, 0xBC, 0xBB, 0xBA, 0xB9, 0xB8,
             0xB7, 0xB6, 0xB5, 0xB4, 0xB3, 0xB2, 0xB1, 0xB0, 0xAF, 0xAE,
             0xAD, 0xAC, 0xAB, 0xAA, 0xA9, 0xA8, 0xA6, 0xA4, 0xA2);
my $A = 0xA0;

sub kana  { pack("CC", 0x82, 0x9F + int(rand(0xF1 - 0x9F + 1))) }
sub kanji {  # a first-level kanji: lead 0x89-0x97, any trail byte
    my $trail = 0x40 + int(rand(0xFC - 0x40));
    $trail++ if $trail >= 0x7F;
    pack("CC", 0x89 + int(rand(0x97 - 0x89 + 1)), $trail);
}

# One entry of the row whose head is 0x82 $head: a reading of 1 to 5 kana,
# 1 to 4 words of 1 to 3 kanji. At most 43 bytes.
sub entry {
    my ($head) = @_;
    my $line = ":" . pack("CC", 0x82, $head) . join("", map { kana() } 1 .. int(rand(5))) . ";/";
    $line .= join("", map { kanji() } 0 .. int(rand(3))) . "/" for 0 .. int(rand(4));
    return "$line\r\n";
}

# Half the bytes, up to 16000 a row, go to the rows before あ.
my $total = 0;
my $per_row = int($target / 2 / @heads);
$per_row = 16000 if $per_row > 16000;
for my $head (@heads) {
    last if $total >= $target / 2;
    my $row = 0;
    do {
        my $line = entry($head);
        print $line;
        $row += length $line;
    } while ($row + 43 <= $per_row);
    $total += $row;
}

# The あ row, from a pool of distinct entries written over and over.
my @pool = map { entry($A) } 1 .. 50000;
my $all = join("", @pool);
while ($total + length($all) <= $target) {
    print $all;
    $total += length $all;
}
for my $line (@pool) {
    last if $total >= $target;
    print $line;
    $total += length $line;
}

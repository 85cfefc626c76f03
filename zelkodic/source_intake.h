// zelkodic's sources taken in, as its command line asks: each read into
// the store (or, for --remove, into the removals), with its notices said
// as they are found.
#pragma once

#include "entry_store.h"
#include "source_read.h"
#include "zelkodic_command.h"

// What the sources held, over all of them.
struct Totals {
    SourceCounts counts;  // of the sources, not of the lists of removals
    long errors = 0;      // notices that refuse the run
    long warnings = 0;    // notices of what --skip left out
};

// Reads every source of line (its operands, in argv) into store and every
// list of --remove into removals, adding to totals, and says their
// notices and what cannot be read. 0 when the dictionary may be made,
// else the exit status: 1 for a source refused or one with errors (said
// with their count), 2 for one that cannot be read, after which nothing
// more is read.
int take_sources(const ZelkodicLine& line, char** argv, EntryStore& store, EntryStore& removals, Totals& totals);

// The lines zelkodic says of a whole run, and of the notices it held back:
// each count is said only where it is not zero, its noun agreeing with it.
#pragma once

#include <string>

#include "dictionary_make.h"
#include "source_read.h"

// What the run took in and left out besides the dictionary made.
struct RunCounts {
    SourceCounts source;  // over every source
    bool skip = false;    // --skip left out what source refused
    Removed removed;      // by --remove
    long okuri_ari = 0;   // headers kept as they stand
    long affix = 0;
    long numeric = 0;
};

// The summary of a run that made made, a few lines of "PROGRAM: ..." each
// ending in LF; a line whose counts are all zero is left out, and so is
// every zero count within a line. Empty when every count is zero.
std::string summary_lines(const char* program, const MadeDictionary& made, const RunCounts& counts);

// The note after the notices of source, errors or warnings, when a limit
// showed the first shown of them and hid hidden more; "" when hidden is 0.
std::string hidden_notices_line(const char* source, long shown, long hidden, bool warnings);

// What --stats says of a source with lines it cannot write whole; "" when
// lines is 0.
std::string unwritable_line(const char* program, const char* source, long lines);

// The lines zelkodic says of a whole run, and of the notices it held back:
// each count is said only where it is not zero, its noun agreeing with it.
#pragma once

#include <string>

// What the run made, took in and left out, over every source.
struct RunCounts {
    long entries = 0;          // written to the dictionary
    long words = 0;
    int rows = 0;              // rows with entries
    long split_entries = 0;    // entries written on more than one line
    long joined = 0;           // lines whose reading an earlier line had
    long repeated = 0;         // words given again, kept once
    long removed_words = 0;    // by --remove
    long removed_entries = 0;  // left without a word by --remove
    long skipped_entries = 0;  // by --skip: readings that cannot be written
    long skipped_words = 0;    // by --skip: words that cannot be written
    long computed = 0;         // SKK computed candidates left out
    long okuri_blocks = 0;     // SKK okuri blocks left out
    long annotations = 0;      // SKK annotations cut off
    long okuri_ari = 0;        // headers kept as they stand
    long affix = 0;
    long numeric = 0;
    long codes_changed = 0;    // CP932 codes written as the converter's code
    long dropped_entries = 0;  // by --fit
    long dropped_words = 0;
};

// The summary of a run, a few lines of "PROGRAM: ..." each ending in LF;
// a line whose counts are all zero is left out, and so is every zero count
// within a line. Empty when every count is zero.
std::string summary_lines(const char* program, const RunCounts& counts);

// The note after the notices of source, errors or warnings, when a limit
// showed the first shown of them and hid hidden more; "" when hidden is 0.
std::string hidden_notices_line(const char* source, long shown, long hidden, bool warnings);

// What --stats says of a source with lines it cannot write whole; "" when
// lines is 0.
std::string unwritable_line(const char* program, const char* source, long lines);

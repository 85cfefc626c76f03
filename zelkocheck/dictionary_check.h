// The dictionary rules of dicrows, applied to every line and going on
// after each problem: the syntax rules with empty words forbidden, the row
// key, the row order and the row size, the size of the whole dictionary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "findings.h"
#include "dictionary_line.h"
#include "kana_rows.h"
#include "row_tracker.h"

struct DictionaryCheck {
    RowTracker tracker;
    // Bytes of the entries taken so far, where the next one starts. Lines
    // with a problem are left out, as if they were not there: dicrows
    // stops at them, so they have no place in its rows.
    std::int64_t offset = 0;
    long first_line[ROW_COUNT] = {};  // the lines of each row's entries; 0 for none
    long last_line[ROW_COUNT] = {};
    bool empty[ROW_COUNT] = {};       // passed over by the entries: a missing row
    // The first entry line of the current row, shown with the row when it
    // turns out too large.
    char row_start[LONGEST_LINE + 1] = {};
    std::size_t row_start_length = 0;
};

// Makes check fresh for a new dictionary.
void start_dictionary(DictionaryCheck& check);

// Adds the problem of a refused line; where names the line and its text.
void report_entry(const DictionaryLine& verdict, const Where& where, std::size_t length, Findings& findings);

// Takes a line that judge_dictionary_line passed (length bytes, CR LF included)
// into the rows: an entry whose row comes back is passed over, a row that
// grows too large is reported and the rows go on.
void take_entry(DictionaryCheck& check, int row, const Where& where, std::size_t length, Findings& findings);

// Notes the rows a step of the tracker marked empty, for the warning at the end.
void note_empty_rows(DictionaryCheck& check, const RowStep& step);

// At the end of the input: the size of the whole dictionary, and the rows
// without entries as one warning.
void finish_dictionary(DictionaryCheck& check, Findings& findings);

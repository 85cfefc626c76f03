// What a dictionary's rows show once the whole file is read: the lines out
// of order (row_order.h), each row too large (at its first line, naming the
// line at which it passes its limit), the rows near their limit (notes),
// the size of the whole dictionary and the rows without entries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "entry_line.h"
#include "findings.h"
#include "row_order.h"

// Where the findings go, in the order of the lines they are on.
struct FindingSink {
    void (*take)(void* context, const Finding& finding);
    void* context;
};

// One line of the dictionary read again, to be shown: its text without its
// line end.
struct FileLine {
    char text[LONGEST_LINE + 1];
    std::size_t text_length = 0;
    std::size_t length = 0;  // with its line end; 0 if it cannot be read
    long lfs = 0;            // the LFs in it, its end's too
};

// How the lines are read again: the line that starts at offset in the file
// and on line line_number, in a segment of mode lf_mode with at most left
// bytes of it from there.
struct LineReader {
    FileLine (*read)(void* context, std::uint64_t offset, std::uint64_t left, bool lf_mode, long line_number);
    void* context;
};

// A LineReader of the open file *fd, by its offsets.
FileLine read_file_line(void* fd, std::uint64_t offset, std::uint64_t left, bool lf_mode, long line_number);

// Reports the rows of the dictionary whose lines are store's segments. The
// lines are read again through lines only to be shown; the file started
// with a byte order mark (3 bytes) if bom. decide_row_order must have been
// done. The whole-file findings come last. An order slip's finding names
// in home the line before which it belongs. The rows near their limit are
// one note of the whole file, or with room_each a note each at the row's
// first line.
void report_rows(const SegmentStore& store, LineReader lines, bool bom, FindingSink sink, bool room_each);

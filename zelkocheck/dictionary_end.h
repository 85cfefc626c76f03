// What a dictionary's rows show once the whole file is read: the lines out
// of order (row_order.h), each row too large (at its first line, naming the
// line at which it passes its limit), each row near its limit (a note),
// the size of the whole dictionary and the rows without entries.
#pragma once

#include <cstdint>

#include "findings.h"
#include "row_order.h"

// Where the findings go, in the order of the lines they are on.
struct FindingSink {
    void (*take)(void* context, const Finding& finding);
    void* context;
};

// Reports the rows of the dictionary whose lines are store's segments. The
// lines are read again from fd (by their offsets) only to be shown; the
// file started with a byte order mark (3 bytes) if bom. decide_row_order
// must have been done. The whole-file findings come last.
void report_rows(const SegmentStore& store, int fd, bool bom, FindingSink sink);

// The per-row report: where each row starts in its block, its blocks and
// its size in bytes.
#pragma once

#include "row_tracker.h"

// Prints rows 0 to last_row, after the overflow banner when with_banner.
void print_row_report(const RowRecord records[ROW_COUNT], int last_row, bool with_banner);

// Follows the entries of a dictionary row by row: checks that rows come in
// table order and that no row but the last grows too large, and records
// where each row lies, in 4096-byte blocks.
#pragma once

#include <cstdint>

#include "kana_rows.h"

inline constexpr std::int64_t BLOCK_SIZE = 4096;
inline constexpr std::int64_t ROW_SIZE_LIMIT = 16383;  // bytes; the last row is exempt

// Offsets are byte offsets in the dictionary. Everything is held in 64 bits
// so a huge dictionary cannot overflow it; the index keeps 16 bits of each.
struct RowRecord {
    std::int64_t SS = 0;   // start block: start offset / 4096
    std::int64_t EB = 0;   // end block: end offset / 4096
    std::int64_t SN = 0;   // block span: EB - SS
    std::int64_t RB = 0;   // end remainder: end offset % 4096
    std::int64_t LMB = 0;  // start offset
};

// The bytes of entry lines in a closed row; for an empty row, minus the
// offset of its start within its block.
std::int64_t row_size(const RowRecord& record);

struct RowTracker {
    int cur = 0;            // the row of the latest entry; row 0 is open from the start
    std::int64_t prev = 0;  // the start offset of cur
    RowRecord records[ROW_COUNT];

    // Takes the entry line that starts at offset. Prints a warning for each
    // row skipped; ends the run if the row goes back, or if the row it
    // closes holds more than ROW_SIZE_LIMIT bytes.
    void add_entry(int row, std::int64_t offset, long line_number, const char* line);

    // Closes the last row at the total length of the accepted lines and
    // marks the rows after it empty, with a warning for each.
    void finish(std::int64_t offset);
};

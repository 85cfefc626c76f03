// Follows the entries of a dictionary row by row: checks that rows come in
// table order and that no row but the last grows too large, and records
// where each row lies, in 4096-byte blocks.
#pragma once

#include <cstdint>

#include "index_format.h"
#include "kana_rows.h"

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

// What one step of the tracker found. The rows it marked empty are the
// caller's to warn of, in order.
struct RowStep {
    enum class Kind {
        Accepted,
        RowGoesBack,  // the entry's row lies before the current one; nothing changed
        RowTooLarge,  // the row this entry closes holds more than ROW_SIZE_LIMIT bytes
    };
    Kind kind = Kind::Accepted;
    int first_skipped = 0;    // rows first_skipped .. first_skipped + skipped - 1
    int skipped = 0;          //   were marked empty
    int row = 0;              // RowTooLarge: the row that is too large
    std::int64_t excess = 0;  // RowTooLarge: its bytes beyond ROW_SIZE_LIMIT
};

struct RowTracker {
    int cur = 0;            // the row of the latest entry; row 0 is open from the start
    std::int64_t prev = 0;  // the start offset of cur
    RowRecord records[ROW_COUNT];

    // Takes the entry line of row (0 to ROW_COUNT - 1) that starts at
    // offset. After RowTooLarge the tracker goes on as after Accepted, so a
    // checker can look for more problems; the records of rows 0 to the large
    // row are final then, for the report of a run that stops there.
    RowStep add_entry(int row, std::int64_t offset);

    // Closes the last row at the total length of the accepted lines, with
    // no size limit, and marks the rows after it empty.
    RowStep finish(std::int64_t offset);
};

/*
 * Turns non-decreasing entry offsets into one block record per row. A row's end is not known until
 * a later row begins or the input ends, so add_entry closes the current row, marks the rows
 * between empty and opens the new one, while finish closes the last.
 */
#include "row_tracker.h"

#include <cassert>

std::int64_t row_size(const RowRecord& record)
{
    return record.SN * BLOCK_SIZE + record.RB - (record.LMB - record.SS * BLOCK_SIZE);
}

static void open_row(RowRecord& record, std::int64_t offset)
{
    record.SS = offset / BLOCK_SIZE;
    record.LMB = offset;
}

static void close_row(RowRecord& record, std::int64_t offset, std::int64_t prev)
{
    record.EB = offset / BLOCK_SIZE;
    record.SN = offset / BLOCK_SIZE - prev / BLOCK_SIZE;
    record.RB = offset % BLOCK_SIZE;
}

static void mark_empty(RowRecord& record, std::int64_t offset)
{
    record.SS = record.EB = offset / BLOCK_SIZE;
    record.SN = 0;
    record.RB = 0;
    record.LMB = offset;
}

// Marks the rows from first up to (not including) end empty at offset.
static RowStep skip_rows(RowTracker& tracker, int first, int end, std::int64_t offset)
{
    RowStep step;
    step.first_skipped = first;
    step.skipped = end - first;
    for (int row = first; row < end; ++row)
        mark_empty(tracker.records[row], offset);
    return step;
}

RowStep RowTracker::add_entry(int row, std::int64_t offset)
{
    assert(row >= 0 && row < ROW_COUNT);
    assert(offset >= prev);
    if (row < cur)
        return {RowStep::Kind::RowGoesBack};
    if (row == cur)
        return {};

    // Closing comes before prev moves, because SN is counted from the block of prev, and before
    // row_size, which reads SN and RB. A row from 4000 to 4200 gets SN 1 and RB 104, so its size
    // is 4096 + 104 - 4000 = 200.
    close_row(records[cur], offset, prev);
    std::int64_t size = row_size(records[cur]);
    RowStep step = skip_rows(*this, cur + 1, row, offset);
    if (size > ROW_SIZE_LIMIT) {
        step.kind = RowStep::Kind::RowTooLarge;
        step.row = cur;
        step.excess = size - ROW_SIZE_LIMIT;
    }
    prev = offset;
    open_row(records[row], offset);
    cur = row;
    return step;
}

RowStep RowTracker::finish(std::int64_t offset)
{
    assert(offset >= prev);
    close_row(records[cur], offset, prev);
    return skip_rows(*this, cur + 1, ROW_COUNT, offset);
}

/*
 * Turns a sequence of entry offsets into one record per row. A row's end is known only when a
 * later row begins or the input finishes, so add_entry closes the open row there, checks its size,
 * and opens the new one at the same offset. finish closes the last row without a size check.
 */
#include "row_tracker.h"

#include "console.h"
#include "dicrows_messages.h"
#include "row_report.h"

std::int64_t row_size(const RowRecord& record)
{
    // Start 4000, end 4200: 4096 + 104 - 4000 = 200.
    return record.SN * BLOCK_SIZE + record.RB - (record.LMB - record.SS * BLOCK_SIZE);
}

static void open_row(RowRecord& record, std::int64_t offset)
{
    record.SS = offset / BLOCK_SIZE;
    record.LMB = offset;
}

// prev is the start of the row being closed: 4000 to 4200 gives EB 1, SN 1, RB 104.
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

// The row just closed may hold ROW_SIZE_LIMIT bytes; more ends the run with
// the report of every row so far.
static void check_size(const RowTracker& tracker)
{
    std::int64_t size = row_size(tracker.records[tracker.cur]);
    if (size <= ROW_SIZE_LIMIT)
        return;
    print_row_report(tracker.records, tracker.cur, true);
    out_format(ROW_OVERFLOW, KANA_ROWS[tracker.cur], static_cast<long>(size - ROW_SIZE_LIMIT));
    end_run(RunEnd::Failure);
}

void RowTracker::add_entry(int row, std::int64_t offset, long line_number, const char* line)
{
    if (row < cur) {
        out_text(ORDER_BANNER);
        out_format(ORDER_LINE, line_number, line);
        end_run(RunEnd::Failure);
    }
    // Further entries of the open row change nothing.
    if (row == cur)
        return;

    close_row(records[cur], offset, prev);
    // The size check comes before the warnings of skipped rows, so an
    // overflow ends the run without them.
    check_size(*this);
    // Changed only after close_row has used the old start.
    prev = offset;
    for (int skipped = cur + 1; skipped < row; ++skipped) {
        out_format(ROW_MISSING, KANA_ROWS[skipped]);
        mark_empty(records[skipped], offset);
    }
    open_row(records[row], offset);
    cur = row;
}

void RowTracker::finish(std::int64_t offset)
{
    close_row(records[cur], offset, prev);
    for (int empty = cur + 1; empty < ROW_COUNT; ++empty) {
        mark_empty(records[empty], offset);
        out_format(ROW_MISSING, KANA_ROWS[empty]);
    }
}

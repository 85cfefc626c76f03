/*
 * Prints one line per row from row 0 on, taking sizes from row_size, so on an overflow the report
 * can stop at the row that broke the limit.
 */
#include "row_report.h"

#include "console.h"
#include "dicrows_messages.h"

void print_row_report(const RowRecord records[ROW_COUNT], int last_row, bool with_banner)
{
    if (with_banner)
        out_text(ROW_REPORT_BANNER);
    for (int row = 0; row <= last_row; ++row) {
        const RowRecord& record = records[row];
        std::int64_t size = row_size(record);
        // An empty row would show minus its offset within its block.
        if (size < 0 && record.RB == 0 && record.SN == 0)
            size = 0;
        // The start within its block: LMB 8200 with SS 2 gives 8.
        out_format(ROW_REPORT_LINE, KANA_ROWS[row], static_cast<long>(record.LMB - record.SS * BLOCK_SIZE),
                   static_cast<long>(record.SS), static_cast<long>(record.SN), static_cast<long>(record.RB),
                   static_cast<long>(size));
    }
    out_text(ROW_REPORT_END);
}
